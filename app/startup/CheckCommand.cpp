/*
 * Gathers the links of the sources, runs them through an asynchronous checker and turns the
 * findings into output lines, counts and an exit status. The signal handler inside run does the
 * work for each finding: it looks up every place that holds the link, prints a line for each,
 * counts it and collects moved links. A local event loop holds run until the checker has finished,
 * so the totals, the status and the optional rewriting of files come strictly after the last
 * finding.
 */
#include "CheckCommand.h"

#include "CheckSources.h"
#include "LinkChecker.h"
#include "MovedLinks.h"
#include "TerminalLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <array>
#include <cstdio>
#include <unistd.h>

namespace checkcommand {

namespace {

using linkcheck::Finding;
using linkcheck::Result;

// The encoded bytes are a temporary that lives until the end of the statement, so the pointer
// stays valid for the whole fputs call.
void say(const QString& text, FILE* stream) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// A field of a line holds no tab and no line end, whatever a bookmark's title holds.
QString field(QString text) {
    // The dash keeps an empty column visible, and the column count the same for a reader that
    // splits at tabs.
    if (text.isEmpty())
        return QStringLiteral("-");
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

// A code of 0 or below means there is no HTTP answer to show and becomes "-". The line has five
// fields and so four tabs, which holds because the free texts pass through field first.
QString lineOf(const linkcheck::Entry& entry, const Finding& finding) {
    const QString code = finding.code > 0 ? QString::number(finding.code) : QString();
    return QStringList{linkcheck::resultWord(finding.result), field(code),
                       field(linkcheck::sourceOf(entry)), field(entry.link), field(finding.detail)}
               .join(u'\t') +
           u'\n';
}

// Counts are indexed by the enumerator's value, so NotChecked must stay the last one of Result;
// one added after it would index past the array.
constexpr std::size_t ResultCount = std::size_t(Result::NotChecked) + 1;

// Each arg call fills the lowest numbered marker still in the text, so the calls must keep the
// order of the numbers %1 to %8.
QString summary(qsizetype links, const std::array<qsizetype, ResultCount>& counts) {
    auto n = [&counts](Result result) { return counts[std::size_t(result)]; };
    return QCoreApplication::translate(
               "CheckCommand", "%1 links: %2 alive, %3 moved, %4 redirected, %5 dead, "
                               "%6 unreachable, %7 with a certificate problem, %8 not checked")
        .arg(links)
        .arg(n(Result::Alive))
        .arg(n(Result::Moved))
        .arg(n(Result::Redirected))
        .arg(n(Result::Dead))
        .arg(n(Result::Unreachable))
        .arg(n(Result::Certificate))
        .arg(n(Result::NotChecked));
}

} // namespace

int run(const Options& options) {
    const linkcheck::Gathered gathered = linkcheck::gather(options.sources);
    for (const auto& source : gathered.unreadable)
        terminal::tell(source.item, source.reason);
    for (const auto& item : gathered.skipped)
        terminal::tell(item.item, item.reason);
    // An unreadable source makes the status 1 from the start, while a skipped item is only
    // reported.
    int status = gathered.unreadable.isEmpty() ? 0 : 1;

    // The same link in several places is asked once; its finding goes to each place.
    QHash<QString, QList<qsizetype>> placesOf;
    for (qsizetype i = 0; i < gathered.entries.size(); ++i)
        placesOf[gathered.entries.at(i).link] << i;

    // Fractions of a second survive down to the millisecond: 2.5 becomes 2500.
    linkcheck::LinkChecker checker({.timeoutMs = int(options.timeoutSeconds * 1000)});
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    std::array<qsizetype, ResultCount> counts{};
    qsizetype done = 0;
    QList<movedlinks::Move> moves;
    QEventLoop loop;
    QObject::connect(
        &checker, &linkcheck::LinkChecker::checked,
        [&](const QString& link, const Finding& finding) {
            // The counts and the progress go by places, not by distinct links: one link found in
            // three bookmarks prints three lines and adds three to done, which matches the total
            // of entries.
            for (const qsizetype i : placesOf.value(link)) {
                const linkcheck::Entry& entry = gathered.entries.at(i);
                say(lineOf(entry, finding), stdout);
                ++counts[std::size_t(finding.result)];
                ++done;
                if (finding.result == Result::Moved) {
                    // An entry without a file of its own comes from a bookmark file, and that is
                    // then the file to rewrite. For a moved link the finding's detail is the new
                    // address.
                    const bool inBookmarkFile = entry.file.isEmpty();
                    moves << movedlinks::Move{inBookmarkFile ? entry.bookmarkFile : entry.file,
                                              inBookmarkFile, entry.stream, entry.link,
                                              finding.detail};
                }
            }
            if (showProgress) {
                // Results are buffered apart from standard error, so they are flushed first to
                // reach the terminal ahead of the progress text.
                std::fflush(stdout);
                say(QStringLiteral("\r") +
                        QCoreApplication::translate("CheckCommand", "%1 of %2 links checked")
                            .arg(done)
                            .arg(gathered.entries.size()) +
                        QStringLiteral("\033[K"),
                    stderr);
            }
        });
    QObject::connect(&checker, &linkcheck::LinkChecker::finished, &loop, &QEventLoop::quit);
    for (const linkcheck::Entry& entry : gathered.entries)
        checker.add(entry.link);
    // With no entries the loop is never entered, and the summary reports zeros.
    if (!gathered.entries.isEmpty()) {
        checker.start();
        loop.exec();
    }
    std::fflush(stdout);
    if (showProgress)
        say(QStringLiteral("\r\033[K"), stderr);
    terminal::tell(summary(gathered.entries.size(), counts));

    // Links not checked are left out of the comparison: of 5 entries with 1 not checked, 4 alive
    // give status 0 and 3 alive give 2. Moved and redirected links count as not alive.
    const qsizetype checked = gathered.entries.size() - counts[std::size_t(Result::NotChecked)];
    if (status == 0 && counts[std::size_t(Result::Alive)] < checked)
        status = 2;

    if (options.updateMoved && !moves.isEmpty()) {
        const movedlinks::Outcome outcome = movedlinks::update(moves);
        for (const QString& file : outcome.written)
            terminal::tell(file,
                           QCoreApplication::translate("CheckCommand", "moved links updated"));
        for (const movedlinks::Failure& failure : outcome.failed)
            terminal::tell(failure.file, failure.reason);
        // A failed write replaces a 2 with 1; a successful update leaves the 2 that the moved link
        // caused.
        if (!outcome.failed.isEmpty())
            status = 1;
    }
    return status;
}

} // namespace checkcommand
