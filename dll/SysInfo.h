// Finding and starting the system information tool, and the registry reader it uses.
#pragma once

#include "component/ComTypes.h"

#include <QString>

namespace twk::sysinfo {

inline constexpr char toolFileName[] = "MSINFO32.EXE";
inline constexpr char unavailableMessage[] =
    QT_TRANSLATE_NOOP("SysInfo", "System Information Is Unavailable At This Time");
inline constexpr char componentTitle[] = "Tarnwick DLL";

// Reads one registry value into `keyVal` and sets `found`. A string value becomes its text
// (without the terminating NUL), a 32-bit number "&h" and its upper-case hex digits; any other
// type leaves `keyVal` as it came. A missing key or value, refused access, or data over 1024
// bytes give found = false and an empty `keyVal`. A value of no data at all is an invalid
// argument: E_INVALIDARG, `keyVal` untouched.
HRESULT getKeyValue(LONG keyRoot, const QString& keyName, const QString& valueName, QString& keyVal,
                    bool& found);

// Starts the tool found through the registry, or tells the user that it is unavailable.
// Fails (E_FAIL) only where no message box can be shown in the host program: the message then
// goes to stderr.
HRESULT startSysInfo();

} // namespace twk::sysinfo
