# The SHA-256 of the one verified game JAR is a build setting
# (DKV_VERIFIED_JAR_SHA256, 64 hex digits or empty). Only the game-data
# locator sees it, so changing it rebuilds one file.
string(STRIP "${DKV_VERIFIED_JAR_SHA256}" dkv_verified_digest)
string(TOLOWER "${dkv_verified_digest}" dkv_verified_digest)
if(NOT dkv_verified_digest STREQUAL "" AND NOT dkv_verified_digest MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "DKV_VERIFIED_JAR_SHA256 must be 64 hexadecimal digits (or empty)")
endif()
string(LENGTH "${dkv_verified_digest}" dkv_verified_digest_length)
if(NOT dkv_verified_digest STREQUAL "" AND NOT dkv_verified_digest_length EQUAL 64)
  message(FATAL_ERROR "DKV_VERIFIED_JAR_SHA256 must be 64 hexadecimal digits (or empty)")
endif()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/host/game_data_locator.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "DKV_VERIFIED_JAR_SHA256=\"${dkv_verified_digest}\"")
