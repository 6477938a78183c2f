// Hive files as people and other programs leave them: blank lines or none at the end, CR LF or
// LF, UTF-16 with a byte-order mark, comments last. Adding keys and removing them again must
// give each back byte for byte; the suites that check that take their rows from here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

struct HiveShape {
    const char* name;
    QByteArray bytes;
};

// `text` as UTF-16LE after a byte-order mark, as the platform's own registry editor saves.
inline QByteArray utf16LeWithBom(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

inline QList<HiveShape> hiveShapes() {
    const QByteArray head = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                            "\"Kept\"=\"yes\"\r\n";
    QByteArray lf = head;
    lf.replace("\r\n", "\n");
    return {
        {"ends with a blank line", head + "\r\n"},
        {"ends with two blank lines", head + "\r\n\r\n"},
        {"ends with no blank line", head},
        {"ends with a line of blanks", head + "  \t\r\n"},
        {"LF, ends with a blank line", lf + "\n"},
        {"LF, ends with two blank lines", lf + "\n\n"},
        {"LF, ends with no blank line", lf},
        {"UTF-16 with BOM, ends with a blank line",
         utf16LeWithBom(QString::fromLatin1(head + "\r\n"))},
        {"UTF-16 with BOM, ends with no blank line", utf16LeWithBom(QString::fromLatin1(head))},
        {"comments at the end", head + "; written by hand\r\n; keep this\r\n"},
        {"a comment after a blank line, then a blank line", head + "\r\n; the end\r\n\r\n"},
        {"only the header", "Windows Registry Editor Version 5.00\r\n"},
        {"the header and a blank line", "Windows Registry Editor Version 5.00\r\n\r\n"},
        {"classes of its own, then a blank line",
         head + "\r\n[HKEY_CURRENT_USER\\Software\\Classes\\.url]\r\n"
                "@=\"InternetShortcut\"\r\n\r\n"},
    };
}

} // namespace testsupport
