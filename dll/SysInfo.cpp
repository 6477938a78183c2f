#include "SysInfo.h"

#include "GuiHost.h"
#include "forms/Modal.h"
#include "registry/Registry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <array>

namespace twk::sysinfo {
namespace {

constexpr DWORD valueBufferSize = 1024;
// KEY_READ with KEY_SET_VALUE, KEY_CREATE_SUB_KEY and KEY_CREATE_LINK: more than reading needs,
// and what the tool's lookup has always asked for; read-only hives still open.
constexpr REGSAM lookupAccess = 0x2003F;

constexpr char toolPathKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char toolPathValue[] = "PATH";
constexpr char toolFolderKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr char toolFolderValue[] = "MSINFO";

HKEY rootKey(LONG keyRoot) {
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(keyRoot)));
}

LONG machineRoot() {
    return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
}

class OpenKey {
public:
    ~OpenKey() {
        if (handle)
            RegCloseKey(handle);
    }
    HKEY handle = nullptr;
};

// The path names the program itself, blanks and all; it is never split into a command line.
bool start(const QString& program) {
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace

HRESULT getKeyValue(LONG keyRoot, const QString& keyName, const QString& valueName, QString& keyVal,
                    bool& found) {
    found = false;
    OpenKey key;
    const QByteArray name = keyName.toLocal8Bit();
    const QByteArray value = valueName.toLocal8Bit();
    std::array<BYTE, valueBufferSize> buffer{};
    DWORD type = REG_NONE;
    DWORD size = valueBufferSize;
    if (RegOpenKeyExA(rootKey(keyRoot), name.constData(), 0, lookupAccess, &key.handle) !=
            ERROR_SUCCESS ||
        RegQueryValueExA(key.handle, value.constData(), nullptr, &type, buffer.data(), &size) !=
            ERROR_SUCCESS) {
        keyVal.clear();
        return S_OK;
    }
    if (size == 0)
        return E_INVALIDARG;

    // A string's terminating NUL is counted in its size; it is not part of the text.
    const qsizetype length = buffer[size - 1] == 0 ? size - 1 : size;
    switch (type) {
    case REG_SZ:
        keyVal = QString::fromLocal8Bit(reinterpret_cast<const char*>(buffer.data()), length);
        break;
    case REG_DWORD: {
        std::uint32_t number = 0;
        for (DWORD i = std::min<DWORD>(size, 4); i-- > 0;)
            number = (number << 8) | buffer[i];
        keyVal = QStringLiteral("&h") + QString::number(number, 16).toUpper();
        break;
    }
    default:
        break; // read, but not converted
    }
    found = true;
    return S_OK;
}

HRESULT startSysInfo() {
    QString path;
    bool found = false;
    if (SUCCEEDED(getKeyValue(machineRoot(), QString::fromLatin1(toolPathKey),
                              QString::fromLatin1(toolPathValue), path, found))) {
        if (found) {
            if (start(path))
                return S_OK;
        } else if (SUCCEEDED(getKeyValue(machineRoot(), QString::fromLatin1(toolFolderKey),
                                         QString::fromLatin1(toolFolderValue), path, found)) &&
                   found) {
            path += QLatin1Char('/') + QLatin1String(toolFileName);
            if (QFileInfo(path).isFile() && start(path))
                return S_OK;
        }
    }
    const QString title = QString::fromLatin1(componentTitle);
    // Translated once the application object, which carries the translations, is there.
    gui::ApplicationScope application;
    const QString text = QCoreApplication::translate("SysInfo", unavailableMessage);
    if (!application.windowsAllowed()) {
        gui::reportOnStderr(title, text, application.reason());
        return E_FAIL;
    }
    forms::msgBox(text, forms::Buttons::OK, title);
    return S_OK;
}

} // namespace twk::sysinfo
