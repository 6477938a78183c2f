/*
 * Turns one link file, or a whole collection, into another form and reports the outcome as an exit
 * status. The entry point first decides between the two paths. A collection goes to a conversion
 * that can be interrupted, with its summary on standard output. A single file is read into six
 * streams, tested against what the target's kind can hold, and only then written, by the core or
 * by the component. Errors found on either path before writing leave through one helper that
 * prints the reason and yields 1.
 */
#include "Convert.h"

#include "CollectionConvert.h"
#include "ComponentWrite.h"
#include "LinkDocument.h"
#include "LinkExport.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"
#include "TWK_DLL.h"
#include "TerminalLine.h"
#include "component/ComRuntime.h"
#include "fileio/SafeWrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

namespace convert {

namespace {

// Returns the status so that a caller can report and leave in one statement.
int fail(const QString& file, const QString& reason) {
    terminal::tell(file, reason);
    return 1;
}

// The streams a reading gave: a play list's six rows (those read, the others empty), or the one
// link without the RealAudio marker.
std::array<QString, 6> streamsOf(const linkfile::Reading& reading) {
    // A single link takes the first of the six places and leaves the others empty, so both writers
    // can be given the same shape. A reading without a link text gives six empty strings.
    if (reading.opensPlayList)
        return reading.playList;
    std::array<QString, 6> streams;
    streams[0] = reading.linkText.value_or(QString());
    if (streams[0].startsWith(linkdoc::RealAudioMarker))
        streams[0].remove(0, linkdoc::RealAudioMarker.size());
    return streams;
}

// Set by SIGINT while a collection is converted; the conversion looks at it between items.
std::atomic<bool> interrupted = false;

// A signal can arrive in the middle of any call, so the handler does no more than store to an
// atomic; printing and stopping are left to the normal flow.
extern "C" void onInterrupt(int) {
    interrupted.store(true);
}

// A folder named as the source of a link file's target is the single file's mistake, and says
// so as it did before folders were collections.
bool convertsCollection(const QString& source, const QString& target) {
    // An existing folder as target wins over its name: a folder converted to an existing folder
    // called "a.url" is a collection, but to a new name "a.url" it is not, and goes on to the
    // single file path.
    if (QFileInfo(source).isDir())
        return QFileInfo(target).isDir() || !linkfilekinds::named(target);
    return collection::isCollection(source);
}

int runCollection(const QString& source, const QString& target, const QString& kindName) {
    const linkfilekinds::CollectionKind* targetKind = linkfilekinds::collectionNamed(target);
    // The ending alone does not make a bookmark file: an existing folder called "links.html" is
    // treated as a folder target.
    const bool bookmarkFile = targetKind && targetKind->writable && !QFileInfo(target).isDir();
    // Refused here are names that end in a link file's kind or in a collection kind that cannot be
    // written. A name with no known ending passes and is taken as a folder.
    if (!bookmarkFile && !QFileInfo(target).isDir() && (targetKind || linkfilekinds::named(target)))
        return fail(target, QCoreApplication::translate(
                                "Convert", "A collection is converted into a bookmark file "
                                           "(.html, .htm) or a folder."));
    if (bookmarkFile && !kindName.isEmpty())
        return fail(target, QCoreApplication::translate(
                                "Convert", "--kind is for a folder target; a bookmark file "
                                           "holds its links itself."));
    collection::Request request;
    request.source = source;
    request.target = target;
    // A null kind stands for no choice made on the command line.
    request.kind = kindName.isEmpty() ? nullptr : linkfilekinds::folderKindNamed(kindName);

    // The handler is in place only around the conversion, and the previous action is put back
    // afterwards, so an interrupt at any other time acts as it did before.
    struct sigaction action = {};
    struct sigaction before = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &before);
    const collection::Outcome outcome = collection::convert(request, {}, &interrupted);
    ::sigaction(SIGINT, &before, nullptr);

    // Skipped items, a failure and an interruption are reported independently of one another, and
    // the summary follows in every case, so a partial result is still counted.
    for (const collection::Skipped& skipped : outcome.skipped)
        terminal::tell(skipped.item + QStringLiteral(": ") + skipped.reason);
    if (!outcome.failure.isEmpty())
        terminal::tell(outcome.failure);
    if (outcome.cancelled)
        terminal::tell(QCoreApplication::translate("Convert",
                                                   "Interrupted: the %1 links and %2 folders "
                                                   "written so far are kept.")
                           .arg(outcome.links)
                           .arg(outcome.folders));
    std::fputs((outcome.summary() + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return outcome.exitStatus();
}

} // namespace

int run(const QString& source, const QString& target, const QString& kindName) {
    if (convertsCollection(source, target))
        return runCollection(source, target, kindName);
    if (!kindName.isEmpty())
        return fail(source, QCoreApplication::translate(
                                "Convert", "--kind is for a whole collection: a folder, a "
                                           "bookmark file or a browser's bookmarks."));
    const linkfilekinds::FileKind* kind = linkfilekinds::named(target);
    // A kind can be known for reading and yet have no writer, so both conditions are tested; the
    // message lists only the endings that can be written.
    if (!kind || !kind->writable())
        return fail(target,
                    QCoreApplication::translate("Convert", "The target's name must end in %1, "
                                                           "which says what to write.")
                        .arg(linkfilekinds::endingsAsAlternatives(
                            [](const linkfilekinds::FileKind& k) { return k.writable(); })));
    const linkfile::Reading reading = linkfile::readLinkFile(source, QFileInfo(source).fileName());
    if (!reading.completed)
        return fail(source, reading.problem);

    // A failure names the file that caused it: a link the target's kind cannot hold is the
    // source's, a write that fails the target's.
    const std::array<QString, 6> streams = streamsOf(reading);
    com::Ptr<_TWK_Class> writer;
    // Tested before any writing, so a link that does not fit leaves the target untouched.
    if (const QString problem = linkfilekinds::whyCannotHold(*kind, streams); !problem.isEmpty())
        return fail(source, problem);
    // The core's writer takes only the first stream, while the component is given all six. An
    // empty text means success.
    const QString problem =
        kind->writtenByCore()
            ? linkexport::writeLink(target, *kind, streams[0])
            : component::writeWithComponent(writer, target, kind->componentCall, streams);
    // The notice is printed whether or not the write succeeded and does not change the status.
    if (const QString notice = twk::leftoverCopiesNotice(target); !notice.isEmpty())
        terminal::tell(notice);
    return problem.isEmpty() ? 0 : fail(target, problem);
}

} // namespace convert
