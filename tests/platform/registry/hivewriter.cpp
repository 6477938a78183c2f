// Writes COUNT values into one key of the per-user hive, one call each: the other half of the
// test of two programs writing one hive at once.
//
//   hivewriter KEY COUNT
#include "registry/Registry.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QByteArray key = QByteArray("Software\\") + argv[1];
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        HKEY opened = nullptr;
        LSTATUS rc = RegCreateKeyExA(HKEY_CURRENT_USER, key.constData(), 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &opened, nullptr);
        if (rc == ERROR_SUCCESS) {
            const QByteArray name = "V" + QByteArray::number(i);
            const DWORD value = DWORD(i);
            rc = RegSetValueExA(opened, name.constData(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&value), sizeof value);
            RegCloseKey(opened);
        }
        if (rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "hivewriter: call %d failed with %ld\n", i, long(rc));
            return 1;
        }
    }
    return 0;
}
