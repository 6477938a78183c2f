// The tips of the day as read from a tips file: plain code with no window, which the tip window
// shows from.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TipList {
public:
    // The most of a tips file that is read; the lines after it are left out.
    static constexpr qint64 MaxTipsBytes = 16 * 1024 * 1024;

    // Adds every line of the file at `path` to the list (lines end at CR LF, LF or CR; a last
    // line without an end counts). False, with nothing read, when there is no ordinary file
    // there or it cannot be opened.
    bool load(const QString& path);
    // Whether `path` is an ordinary file that can be opened for reading (as load opens it).
    static bool canRead(const QString& path);
    // Adds the lines of `bytes`, decoded from the locale's 8-bit encoding, as load does.
    void append(const QByteArray& bytes);

    qsizetype count() const { return m_spans.size(); }
    QString tip(qsizetype number) const; // 1-based; empty outside 1..count()
    QStringList tips() const;

private:
    // Every line read, kept as one text with the place of each line in it, so that a file of
    // many lines costs one decoding and no string per line.
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    QString m_text;
    QList<Span> m_spans;
};
