/*
 * Shows the game-data search's dialogs through Win32. showMessage maps each message style to a
 * message box's icon and buttons and turns the pressed button into true or false. chooseJarFile
 * builds the NUL-separated filter list and runs the open-file dialog. Neither dialog has an owner
 * window.
 */
#include "host/win32/dialogs_win32.h"

#include <windows.h>
#include <commdlg.h>

#include "host/win32/file_system_win32.h"

namespace dkv::host {

int showOwnerlessMessage(const std::u16string& text, unsigned type) {
    // Returns MessageBoxW's result: the ID of the pressed button, or 0 when the box cannot be
    // shown.
    return MessageBoxW(nullptr, winText(text), reinterpret_cast<const wchar_t*>(dkv::kGameDataDialogTitle), type);
}

bool Win32GameDataDialogs::showMessage(dkv::GameDataMessageStyle style, const std::u16string& text) {
    switch (style) {
        case dkv::GameDataMessageStyle::ErrorOk:
            showOwnerlessMessage(text, MB_ICONERROR | MB_OK);
            // A box with only OK counts as accepted, whatever the box returned.
            return true;
        case dkv::GameDataMessageStyle::WarningYesNo:
            return showOwnerlessMessage(text, MB_ICONWARNING | MB_YESNO) == IDYES;
        case dkv::GameDataMessageStyle::InformationOkCancel:
            return showOwnerlessMessage(text, MB_ICONINFORMATION | MB_OKCANCEL) == IDOK;
        case dkv::GameDataMessageStyle::WarningOkCancel:
            return showOwnerlessMessage(text, MB_ICONWARNING | MB_OKCANCEL) == IDOK;
        case dkv::GameDataMessageStyle::WarningOk:
            showOwnerlessMessage(text, MB_ICONWARNING | MB_OK);
            return true;
    }
    // Reached only for a value outside the enumerators, which counts as declined.
    return false;
}

bool Win32GameDataDialogs::chooseJarFile(std::u16string& path) {
    // Filter pairs, each text ended by a NUL, the list by a second NUL.
    std::u16string filter;
    for (const char16_t* part : {dkv::kChooseJarFilterJar, dkv::kChooseJarPatternJar, dkv::kChooseJarFilterAll,
                                 dkv::kChooseJarPatternAll}) {
        filter += part;
        filter.push_back(u'\0');
    }
    filter.push_back(u'\0');
    // A chosen path longer than the 520-unit buffer makes GetOpenFileNameW fail, which then
    // returns false below.
    wchar_t file[520] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = reinterpret_cast<const wchar_t*>(filter.c_str());
    ofn.lpstrFile = file;
    ofn.nMaxFile = 520;
    ofn.lpstrTitle = reinterpret_cast<const wchar_t*>(dkv::kChooseJarDialogTitle);
    // "Open as read-only" means nothing here: the JAR is only ever read.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Cancelling and failing both give false and leave path unchanged.
    if (!GetOpenFileNameW(&ofn)) return false;
    path = fromWinText(file);
    return true;
}

}  // namespace dkv::host
