/*
 * Sends each println to the host log as one UTF-8 line.
 */
#include "runtime/print_stream.h"

#include "runtime/host_services.h"
#include "runtime/string.h"

namespace dkv {

void PrintStream::println(const Ref<String>& s) { hostLog(toUtf8(s)); }

}  // namespace dkv
