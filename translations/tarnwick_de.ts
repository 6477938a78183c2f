<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutForm</name>
    <message>
        <source>Written by the Tarnwick developers</source>
        <translation>Von den Tarnwick-Entwicklern</translation>
    </message>
    <message>
        <source>for everyone who keeps links by hand.</source>
        <translation>für alle, die Links von Hand pflegen.</translation>
    </message>
    <message>
        <source>Thank you for using Tarnwick!</source>
        <translation>Danke, dass Sie Tarnwick nutzen!</translation>
    </message>
    <message>
        <source>About Tarnwick</source>
        <translation>Über Tarnwick</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Systeminfo...</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <translation>Über %1 ...</translation>
    </message>
    <message>
        <source>System information cannot be shown: the component library (%1) could not be used: %2</source>
        <translation>Die Systeminformationen können nicht angezeigt werden: Die Komponentenbibliothek (%1) ließ sich nicht verwenden: %2</translation>
    </message>
    <message>
        <source>Tarnwick logo</source>
        <translation>Tarnwick-Logo</translation>
    </message>
</context>
<context>
    <name>AppInfo</name>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>BookmarkCommands</name>
    <message>
        <source>Import Bookmarks</source>
        <translation>Lesezeichen importieren</translation>
    </message>
    <message>
        <source>Export Folder as Bookmarks</source>
        <translation>Ordner als Lesezeichen exportieren</translation>
    </message>
    <message>
        <source>Choose the Folder for the Links</source>
        <translation>Ordner für die Links wählen</translation>
    </message>
    <message>
        <source>Write each bookmark as:</source>
        <translation>Jedes Lesezeichen schreiben als:</translation>
    </message>
    <message>
        <source>Choose the Folder to Export</source>
        <translation>Zu exportierenden Ordner wählen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>&quot;%1&quot; ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>%1 links: %2 alive, %3 moved, %4 redirected, %5 dead, %6 unreachable, %7 with a certificate problem, %8 not checked</source>
        <translation>%1 Links: %2 erreichbar, %3 umgezogen, %4 umgeleitet, %5 tot, %6 nicht erreichbar, %7 mit Zertifikatsproblem, %8 nicht geprüft</translation>
    </message>
    <message>
        <source>%1 of %2 links checked</source>
        <translation>%1 von %2 Links geprüft</translation>
    </message>
    <message>
        <source>moved links updated</source>
        <translation>umgezogene Links aktualisiert</translation>
    </message>
</context>
<context>
    <name>CheckLinksForm</name>
    <message>
        <source>Alive</source>
        <translation>Erreichbar</translation>
    </message>
    <message>
        <source>Moved</source>
        <translation>Umgezogen</translation>
    </message>
    <message>
        <source>Redirected</source>
        <translation>Umgeleitet</translation>
    </message>
    <message>
        <source>Dead</source>
        <translation>Tot</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>Certificate problem</source>
        <translation>Zertifikatsproblem</translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>Bookmarks ( *.html, places.sqlite, Bookmarks )</source>
        <translation>Lesezeichen ( *.html, places.sqlite, Bookmarks )</translation>
    </message>
    <message>
        <source>All Files ( *.* )</source>
        <translation>Alle Dateien ( *.* )</translation>
    </message>
    <message>
        <source>Check Links</source>
        <translation>Links prüfen</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Anzeigen:</translation>
    </message>
    <message>
        <source>All Links</source>
        <translation>Alle Links</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>New Address</source>
        <translation>Neue Adresse</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>Link ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Update Moved Links...</source>
        <translation>&amp;Umgezogene Links aktualisieren...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Check the links of:</source>
        <translation>Die Links prüfen von:</translation>
    </message>
    <message>
        <source>A folder of link files</source>
        <translation>einem Ordner mit Linkdateien</translation>
    </message>
    <message>
        <source>A bookmark file</source>
        <translation>einer Lesezeichendatei</translation>
    </message>
    <message>
        <source>Choose the Folder to Check</source>
        <translation>Zu prüfenden Ordner wählen</translation>
    </message>
    <message>
        <source>Choose the Bookmark File to Check</source>
        <translation>Zu prüfende Lesezeichendatei wählen</translation>
    </message>
    <message>
        <source>Moved, updated</source>
        <translation>Umgezogen, aktualisiert</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Write the new address of each moved link into its file?

Files that will change: %1</source>
        <translation>Die neue Adresse jedes umgezogenen Links in seine Datei schreiben?

Dateien, die sich ändern: %1</translation>
    </message>
    <message>
        <source>Files updated: %1</source>
        <translation>Aktualisierte Dateien: %1</translation>
    </message>
    <message>
        <source>These files could not be written:</source>
        <translation>Diese Dateien konnten nicht geschrieben werden:</translation>
    </message>
    <message>
        <source>No links found.</source>
        <translation>Keine Links gefunden.</translation>
    </message>
    <message>
        <source>%1 of %2 links checked</source>
        <translation>%1 von %2 Links geprüft</translation>
    </message>
    <message>
        <source>Check cancelled.</source>
        <translation>Prüfung abgebrochen.</translation>
    </message>
    <message>
        <source>Reading the links...</source>
        <translation>Die Links werden gelesen...</translation>
    </message>
</context>
<context>
    <name>CollectionRun</name>
    <message>
        <source>%1 links, %2 folders</source>
        <translation>%1 Links, %2 Ordner</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be converted into &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; konnte nicht in &quot;%2&quot; umgewandelt werden.</translation>
    </message>
    <message>
        <source>The conversion was cancelled. The links written so far stay in &quot;%1&quot;.</source>
        <translation>Die Umwandlung wurde abgebrochen. Die bis dahin geschriebenen Links bleiben in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The conversion was cancelled. Nothing was written to &quot;%1&quot;.</source>
        <translation>Die Umwandlung wurde abgebrochen. Nach &quot;%1&quot; wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was converted into &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; wurde in &quot;%2&quot; umgewandelt.</translation>
    </message>
    <message>
        <source>%1 links, %2 folders, %3 skipped</source>
        <translation>%1 Links, %2 Ordner, %3 übersprungen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>Collections</name>
    <message>
        <source>The file is too large to be read.</source>
        <translation>Die Datei ist zu groß, um gelesen zu werden.</translation>
    </message>
    <message>
        <source>(separator)</source>
        <translation>(Trennlinie)</translation>
    </message>
    <message>
        <source>A separator, which no folder of files can hold.</source>
        <translation>Eine Trennlinie, die kein Ordner mit Dateien aufnehmen kann.</translation>
    </message>
    <message>
        <source>A bookmarklet (javascript:), which runs in the browser&apos;s page and is no link to a place.</source>
        <translation>Ein Bookmarklet (javascript:), das in der Seite des Browsers läuft und auf keinen Ort verweist.</translation>
    </message>
    <message>
        <source>A query of Firefox&apos;s (place:), which only Firefox understands.</source>
        <translation>Eine Abfrage von Firefox (place:), die nur Firefox versteht.</translation>
    </message>
    <message>
        <source>The bookmark holds no link.</source>
        <translation>Das Lesezeichen enthält keinen Link.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>%1 links, %2 folders, %3 skipped</source>
        <translation>%1 Links, %2 Ordner, %3 übersprungen</translation>
    </message>
    <message>
        <source>There is no such file or folder.</source>
        <translation>Diese Datei oder diesen Ordner gibt es nicht.</translation>
    </message>
    <message>
        <source>Not a collection of links: a folder, a bookmark file (.html, .htm), a Firefox places.sqlite or a Chromium Bookmarks file.</source>
        <translation>Keine Sammlung von Links: ein Ordner, eine Lesezeichendatei (.html, .htm), eine places.sqlite von Firefox oder eine Bookmarks-Datei von Chromium.</translation>
    </message>
    <message>
        <source>This is not a bookmark file: it does not begin with &lt;!DOCTYPE NETSCAPE-Bookmark-file-1&gt;.</source>
        <translation>Dies ist keine Lesezeichendatei: Sie beginnt nicht mit &lt;!DOCTYPE NETSCAPE-Bookmark-file-1&gt;.</translation>
    </message>
    <message>
        <source>The Firefox bookmarks could not be read: %1</source>
        <translation>Die Lesezeichen von Firefox konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver (libqt6sql6-sqlite) is not installed.</source>
        <translation>Der SQLite-Treiber von Qt (libqt6sql6-sqlite) ist nicht installiert.</translation>
    </message>
    <message>
        <source>it holds no bookmarks.</source>
        <translation>Sie enthält keine Lesezeichen.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>This is not a Chromium bookmarks file: it holds no &quot;roots&quot;.</source>
        <translation>Dies ist keine Lesezeichendatei von Chromium: Sie enthält keine &quot;roots&quot;.</translation>
    </message>
    <message>
        <source>It is %1, not a file.</source>
        <translation>Es ist %1, keine Datei.</translation>
    </message>
</context>
<context>
    <name>ComRuntime</name>
    <message>
        <source>The component is not installed (its class is not registered)</source>
        <translation>Die Komponente ist nicht installiert (ihre Klasse ist nicht registriert)</translation>
    </message>
    <message>
        <source>The component library could not be loaded</source>
        <translation>Die Komponentenbibliothek konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>The component library is not a valid component server</source>
        <translation>Die Komponentenbibliothek ist kein gültiger Komponentenserver</translation>
    </message>
    <message>
        <source>The component library does not serve this class</source>
        <translation>Die Komponentenbibliothek stellt diese Klasse nicht bereit</translation>
    </message>
    <message>
        <source>The component does not support the requested interface</source>
        <translation>Die Komponente unterstützt die angeforderte Schnittstelle nicht</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Nicht implementiert</translation>
    </message>
    <message>
        <source>Error 0x%1</source>
        <translation>Fehler 0x%1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Tarnwick writes Internet link files by hand: Internet Shortcuts (.url) and RealPlayer metafiles (.ram). It reads and writes other desktops&apos; links too (%1).</source>
        <translation>Tarnwick schreibt Internet-Verknüpfungen von Hand: Internetverknüpfungen (.url) und RealPlayer-Metadateien (.ram). Es liest und schreibt auch die Verknüpfungen anderer Desktops (%1).</translation>
    </message>
    <message>
        <source>A link file (%1), or another desktop&apos;s link file (%2), to open after the splash, in place of the tip of the day and the startup wizard.</source>
        <translation>Eine Link-Datei (%1) oder die Link-Datei eines anderen Desktops (%2), die nach dem Startbild geöffnet wird, anstelle des Tipps des Tages und des Startassistenten.</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[Datei]</translation>
    </message>
    <message>
        <source>
Try &apos;tarnwick --help&apos; for more information.
</source>
        <translation>
&apos;tarnwick --help&apos; gibt weitere Informationen.
</translation>
    </message>
    <message>
        <source>--open-link and --convert do not go together.</source>
        <translation>--open-link und --convert lassen sich nicht kombinieren.</translation>
    </message>
    <message>
        <source>--open-link opens one file, and no other file is named with it.</source>
        <translation>--open-link öffnet eine Datei; daneben wird keine weitere Datei angegeben.</translation>
    </message>
    <message>
        <source>--convert takes a source and a target file, not %1.</source>
        <translation>--convert erwartet eine Quell- und eine Zieldatei, nicht %1.</translation>
    </message>
    <message>
        <source>one file at a time, not %1.</source>
        <translation>nur eine Datei auf einmal, nicht %1.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Opens the link in &lt;file&gt; (%1) with the desktop&apos;s default program for it, without showing Tarnwick; a .ram file is handed on whole, for the player to read its play list.</source>
        <translation>Öffnet den Link in &lt;Datei&gt; (%1) mit dem Standardprogramm des Desktops, ohne Tarnwick anzuzeigen; eine .ram-Datei wird als Ganzes übergeben, damit der Player ihre Wiedergabeliste liest.</translation>
    </message>
    <message>
        <source>Reads the link file SOURCE (%1) and writes its link to TARGET in the kind TARGET&apos;s name ends in (%2); a play list keeps all its streams in a .ram target, other targets take its first. Shows no window and needs no display.</source>
        <translation>Liest die Link-Datei SOURCE (%1) und schreibt ihren Link nach TARGET, in der Art, auf die der Name von TARGET endet (%2); eine Wiedergabeliste behält in einem .ram-Ziel alle Streams, andere Ziele erhalten den ersten. Zeigt kein Fenster und braucht keine Anzeige.</translation>
    </message>
    <message>
        <source>With --convert: converts a whole collection, a folder of link files (%1) or a bookmark file (.html, .htm), a Firefox places.sqlite or a Chromium Bookmarks file, into a bookmark file or a folder, one link file of the kind &lt;kind&gt; (%2; %3 when not given) a bookmark. Each item not converted is named on standard error; the status is 0 when all were, 2 when some were skipped, 1 when nothing could be written.</source>
        <translation>Mit --convert: wandelt eine ganze Sammlung, einen Ordner mit Linkdateien (%1) oder eine Lesezeichendatei (.html, .htm), eine places.sqlite von Firefox oder eine Bookmarks-Datei von Chromium, in eine Lesezeichendatei oder einen Ordner um, eine Linkdatei der Art &lt;kind&gt; (%2; ohne Angabe %3) je Lesezeichen. Jedes nicht umgewandelte Element wird auf der Standardfehlerausgabe genannt; der Status ist 0, wenn alle umgewandelt wurden, 2, wenn einige übersprungen wurden, 1, wenn nichts geschrieben werden konnte.</translation>
    </message>
    <message>
        <source>kind</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>--kind takes one of %1, not &quot;%2&quot;.</source>
        <translation>--kind nimmt eines von %1, nicht &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>--kind goes with --convert only.</source>
        <translation>--kind gibt es nur mit --convert.</translation>
    </message>
    <message>
        <source>Checks the links of each SOURCE (a link file, a folder of them or a bookmark file): one line a link on standard output, tab-separated (result, HTTP code, source, link, new address or reason), and a summary on standard error. Exit status 0 when every link checked is alive, 2 when some are not, 1 when a source cannot be read. Shows no window and needs no display.</source>
        <translation>Prüft die Links jeder QUELLE (eine Linkdatei, ein Ordner davon oder eine Lesezeichendatei): eine Zeile je Link auf der Standardausgabe, durch Tabulatoren getrennt (Ergebnis, HTTP-Code, Quelle, Link, neue Adresse oder Grund), und eine Zusammenfassung auf der Standardfehlerausgabe. Exit-Status 0, wenn jeder geprüfte Link erreichbar ist, 2, wenn einige es nicht sind, 1, wenn eine Quelle nicht gelesen werden kann. Zeigt kein Fenster und braucht keine Anzeige.</translation>
    </message>
    <message>
        <source>With --check: how long one request may take, in seconds (10 when not given).</source>
        <translation>Mit --check: wie lange eine Anfrage dauern darf, in Sekunden (10, wenn nicht angegeben).</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>With --check: writes the new address of each link that moved (a permanent redirect) into its file, keeping all else the file holds.</source>
        <translation>Mit --check: schreibt die neue Adresse jedes umgezogenen Links (eine dauerhafte Umleitung) in seine Datei; alles andere in der Datei bleibt erhalten.</translation>
    </message>
    <message>
        <source>--check goes with neither --open-link nor --convert.</source>
        <translation>--check geht weder mit --open-link noch mit --convert zusammen.</translation>
    </message>
    <message>
        <source>--timeout and --update-moved go with --check only.</source>
        <translation>--timeout und --update-moved gehen nur mit --check.</translation>
    </message>
    <message>
        <source>--check takes a link file, a folder or a bookmark file.</source>
        <translation>--check nimmt eine Linkdatei, einen Ordner oder eine Lesezeichendatei.</translation>
    </message>
    <message>
        <source>--timeout takes a number of seconds up to 3600, not %1.</source>
        <translation>--timeout nimmt eine Anzahl Sekunden bis 3600, nicht %1.</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>The target&apos;s name must end in %1, which says what to write.</source>
        <translation>Der Name des Ziels muss auf %1 enden; daran erkennt Tarnwick, was geschrieben werden soll.</translation>
    </message>
    <message>
        <source>A collection is converted into a bookmark file (.html, .htm) or a folder.</source>
        <translation>Eine Sammlung wird in eine Lesezeichendatei (.html, .htm) oder einen Ordner umgewandelt.</translation>
    </message>
    <message>
        <source>--kind is for a folder target; a bookmark file holds its links itself.</source>
        <translation>--kind gilt für einen Ordner als Ziel; eine Lesezeichendatei enthält ihre Links selbst.</translation>
    </message>
    <message>
        <source>Interrupted: the %1 links and %2 folders written so far are kept.</source>
        <translation>Unterbrochen: Die bisher geschriebenen %1 Links und %2 Ordner bleiben erhalten.</translation>
    </message>
    <message>
        <source>--kind is for a whole collection: a folder, a bookmark file or a browser&apos;s bookmarks.</source>
        <translation>--kind gilt für eine ganze Sammlung: einen Ordner, eine Lesezeichendatei oder die Lesezeichen eines Browsers.</translation>
    </message>
</context>
<context>
    <name>DesktopHandler</name>
    <message>
        <source>The desktop could not read the file %1.</source>
        <translation>Der Desktop konnte die Datei %1 nicht lesen.</translation>
    </message>
    <message>
        <source>The desktop has no program that opens %1.</source>
        <translation>Der Desktop hat kein Programm, das %1 öffnet.</translation>
    </message>
    <message>
        <source>The program the desktop chose for %1 failed.</source>
        <translation>Das Programm, das der Desktop für %1 gewählt hat, ist gescheitert.</translation>
    </message>
    <message>
        <source>xdg-open could not hand %1 on (exit status %2).</source>
        <translation>xdg-open konnte %1 nicht weitergeben (Exit-Status %2).</translation>
    </message>
    <message>
        <source>xdg-open, which hands links to the desktop, is not installed (it comes with the package xdg-utils).</source>
        <translation>xdg-open, das Links an den Desktop übergibt, ist nicht installiert (es gehört zum Paket xdg-utils).</translation>
    </message>
    <message>
        <source>xdg-open could not be started (%1).</source>
        <translation>xdg-open konnte nicht gestartet werden (%1).</translation>
    </message>
    <message>
        <source>xdg-open ended before it handed %1 on.</source>
        <translation>xdg-open endete, bevor es %1 weitergegeben hat.</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; cannot be reached</source>
        <translation>die X-Anzeige &quot;%1&quot; ist nicht erreichbar</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR is not set, where the Wayland display &quot;%1&quot; would be</source>
        <translation>XDG_RUNTIME_DIR ist nicht gesetzt, wo die Wayland-Anzeige &quot;%1&quot; läge</translation>
    </message>
    <message>
        <source>the Wayland socket path &quot;%1&quot; is too long</source>
        <translation>der Wayland-Socket-Pfad &quot;%1&quot; ist zu lang</translation>
    </message>
    <message>
        <source>no Wayland compositor answers at &quot;%1&quot;</source>
        <translation>unter &quot;%1&quot; antwortet kein Wayland-Compositor</translation>
    </message>
    <message>
        <source>no platform is named</source>
        <translation>es ist keine Plattform angegeben</translation>
    </message>
    <message>
        <source>no display could be opened (%1)</source>
        <translation>es ließ sich keine Anzeige öffnen (%1)</translation>
    </message>
</context>
<context>
    <name>FileFilter</name>
    <message>
        <source>Internet Link ( *.url )</source>
        <translation>Internet-Link ( *.url )</translation>
    </message>
    <message>
        <source>RealPlayer Link ( *.ram )</source>
        <translation>RealPlayer-Link ( *.ram )</translation>
    </message>
    <message>
        <source>All Files ( *.* )</source>
        <translation>Alle Dateien ( *.* )</translation>
    </message>
    <message>
        <source>RealAudio Link ( *.ram )</source>
        <translation>RealAudio-Link ( *.ram )</translation>
    </message>
    <message>
        <source>Internet Link ( *.url, )</source>
        <translation>Internet-Link ( *.url, )</translation>
    </message>
    <message>
        <source>RealMedia File ( *.ra, *.ram, *.rm)</source>
        <translation>RealMedia-Datei ( *.ra, *.ram, *.rm)</translation>
    </message>
    <message>
        <source>Desktop Link ( *.desktop )</source>
        <translation>Desktop-Verknüpfung ( *.desktop )</translation>
    </message>
    <message>
        <source>Web Location ( *.webloc )</source>
        <translation>Web-Adresse ( *.webloc )</translation>
    </message>
    <message>
        <source>Pinned Site ( *.website )</source>
        <translation>Angeheftete Website ( *.website )</translation>
    </message>
    <message>
        <source>Bookmark File ( *.html *.htm )</source>
        <translation>Lesezeichendatei ( *.html *.htm )</translation>
    </message>
    <message>
        <source>Firefox Bookmarks ( places.sqlite )</source>
        <translation>Firefox-Lesezeichen ( places.sqlite )</translation>
    </message>
    <message>
        <source>Chromium Bookmarks ( Bookmarks )</source>
        <translation>Chromium-Lesezeichen ( Bookmarks )</translation>
    </message>
    <message>
        <source>Bookmarks ( *.html, places.sqlite, Bookmarks )</source>
        <translation>Lesezeichen ( *.html, places.sqlite, Bookmarks )</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Tarnwick Help</source>
        <translation>Tarnwick-Hilfe</translation>
    </message>
    <message>
        <source>The help windows cannot be shown.</source>
        <translation>Die Hilfefenster können nicht angezeigt werden.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Tarnwick Help</source>
        <translation>Tarnwick-Hilfe</translation>
    </message>
</context>
<context>
    <name>LeftoverCopies</name>
    <message>
        <source>An earlier save of &quot;%1&quot; did not finish: the file as it was before that save is kept in &quot;%2&quot;.</source>
        <translation>Ein früheres Speichern von &quot;%1&quot; wurde nicht abgeschlossen: Die Datei, wie sie vor diesem Speichern war, liegt in &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>LinkCheck</name>
    <message>
        <source>The link works: the file is there.</source>
        <translation>Der Link funktioniert: Die Datei ist vorhanden.</translation>
    </message>
    <message>
        <source>The link works (HTTP %1).</source>
        <translation>Der Link funktioniert (HTTP %1).</translation>
    </message>
    <message>
        <source>The link has moved for good (HTTP %1) to:
%2

The new address is the one to keep.</source>
        <translation>Der Link ist dauerhaft umgezogen (HTTP %1) nach:
%2

Die neue Adresse ist die, die Sie behalten sollten.</translation>
    </message>
    <message>
        <source>The link works through a temporary redirect (HTTP %1) to:
%2</source>
        <translation>Der Link funktioniert über eine vorübergehende Umleitung (HTTP %1) nach:
%2</translation>
    </message>
    <message>
        <source>The link is dead: %1.</source>
        <translation>Der Link ist tot: %1.</translation>
    </message>
    <message>
        <source>The link is dead: the server answered HTTP %1 %2.</source>
        <translation>Der Link ist tot: Der Server antwortete HTTP %1 %2.</translation>
    </message>
    <message>
        <source>The link could not be reached: %1.</source>
        <translation>Der Link war nicht erreichbar: %1.</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so the link was not followed: %1</source>
        <translation>Dem Zertifikat der Website wird nicht vertraut, daher wurde dem Link nicht gefolgt: %1</translation>
    </message>
    <message>
        <source>The link was not checked: %1.</source>
        <translation>Der Link wurde nicht geprüft: %1.</translation>
    </message>
    <message>
        <source>not an address</source>
        <translation>keine Adresse</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <source>%1: links are not checked</source>
        <translation>%1:-Links werden nicht geprüft</translation>
    </message>
    <message>
        <source>no host in the address</source>
        <translation>kein Host in der Adresse</translation>
    </message>
    <message>
        <source>name not found</source>
        <translation>Name nicht gefunden</translation>
    </message>
    <message>
        <source>timed out after %1 s</source>
        <translation>Zeitüberschreitung nach %1 s</translation>
    </message>
    <message>
        <source>redirect loop</source>
        <translation>Umleitungsschleife</translation>
    </message>
    <message>
        <source>more than %1 redirects</source>
        <translation>mehr als %1 Umleitungen</translation>
    </message>
    <message>
        <source>redirected to %1, which is not checked</source>
        <translation>umgeleitet nach %1, das nicht geprüft wird</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>connection closed</source>
        <translation>Verbindung geschlossen</translation>
    </message>
</context>
<context>
    <name>LinkFileKinds</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
</context>
<context>
    <name>LinkFolder</name>
    <message>
        <source>Not a link file: its name ends in none of %1.</source>
        <translation>Keine Linkdatei: Ihr Name endet auf keines von %1.</translation>
    </message>
    <message>
        <source>The folder cannot be read.</source>
        <translation>Der Ordner kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>A symbolic link to a folder, which is not followed.</source>
        <translation>Ein symbolischer Link auf einen Ordner, dem nicht gefolgt wird.</translation>
    </message>
</context>
<context>
    <name>LinkFormats</name>
    <message>
        <source>a control character</source>
        <translation>ein Steuerzeichen</translation>
    </message>
    <message>
        <source>a character</source>
        <translation>ein Zeichen</translation>
    </message>
    <message>
        <source>There is no link to write: the link is empty.</source>
        <translation>Es gibt keinen Link zu schreiben: Der Link ist leer.</translation>
    </message>
    <message>
        <source>It holds binary data, not the text of a desktop entry.</source>
        <translation>Sie enthält Binärdaten, nicht den Text eines Desktop-Eintrags.</translation>
    </message>
    <message>
        <source>It is not UTF-8 text, as a desktop entry is.</source>
        <translation>Sie ist kein UTF-8-Text, wie es ein Desktop-Eintrag ist.</translation>
    </message>
    <message>
        <source>Line %1 is not a well-formed group header.</source>
        <translation>Zeile %1 ist kein gültiger Gruppenkopf.</translation>
    </message>
    <message>
        <source>It has two [Desktop Entry] groups.</source>
        <translation>Sie hat zwei [Desktop Entry]-Gruppen.</translation>
    </message>
    <message>
        <source>Line %1 is neither a group header, a key nor a comment: it is not a desktop entry.</source>
        <translation>Zeile %1 ist weder Gruppenkopf noch Schlüssel noch Kommentar: Es ist kein Desktop-Eintrag.</translation>
    </message>
    <message>
        <source>Line %1 comes before the first group header.</source>
        <translation>Zeile %1 steht vor dem ersten Gruppenkopf.</translation>
    </message>
    <message>
        <source>It has no [Desktop Entry] group.</source>
        <translation>Sie hat keine [Desktop Entry]-Gruppe.</translation>
    </message>
    <message>
        <source>Its [Desktop Entry] group has no Type key.</source>
        <translation>Ihre [Desktop Entry]-Gruppe hat keinen Type-Schlüssel.</translation>
    </message>
    <message>
        <source>It is a desktop entry of type &quot;%1&quot;, not a link (Type=Link).</source>
        <translation>Sie ist ein Desktop-Eintrag vom Typ &quot;%1&quot;, kein Link (Type=Link).</translation>
    </message>
    <message>
        <source>Its [Desktop Entry] group has no URL key.</source>
        <translation>Ihre [Desktop Entry]-Gruppe hat keinen URL-Schlüssel.</translation>
    </message>
    <message>
        <source>It is not a well-formed XML property list: %1 (line %2).</source>
        <translation>Sie ist keine gültige XML-Eigenschaftsliste: %1 (Zeile %2).</translation>
    </message>
    <message>
        <source>It holds no XML property list.</source>
        <translation>Sie enthält keine XML-Eigenschaftsliste.</translation>
    </message>
    <message>
        <source>It is XML, but not a property list.</source>
        <translation>Sie ist XML, aber keine Eigenschaftsliste.</translation>
    </message>
    <message>
        <source>Its property list holds no dictionary.</source>
        <translation>Ihre Eigenschaftsliste enthält kein Wörterbuch.</translation>
    </message>
    <message>
        <source>Its URL is not a string.</source>
        <translation>Ihre URL ist keine Zeichenkette.</translation>
    </message>
    <message>
        <source>Its dictionary has no URL.</source>
        <translation>Ihr Wörterbuch hat keine URL.</translation>
    </message>
    <message>
        <source>It is not a valid binary property list: its trailer or offset table does not fit the file.</source>
        <translation>Sie ist keine gültige binäre Eigenschaftsliste: Ihr Trailer oder ihre Offset-Tabelle passt nicht zur Datei.</translation>
    </message>
    <message>
        <source>It is not a valid binary property list: an object lies outside the file.</source>
        <translation>Sie ist keine gültige binäre Eigenschaftsliste: Ein Objekt liegt außerhalb der Datei.</translation>
    </message>
    <message>
        <source>The link holds %1 (U+%2) at position %3, which no link file can hold.</source>
        <translation>Der Link enthält %1 (U+%2) an Position %3, das keine Link-Datei aufnehmen kann.</translation>
    </message>
    <message>
        <source>Its URL is empty: the file holds no link.</source>
        <translation>Ihre URL ist leer: Die Datei enthält keinen Link.</translation>
    </message>
</context>
<context>
    <name>LinkHandOver</name>
    <message>
        <source>Tarnwick did not open the link.</source>
        <translation>Tarnwick hat den Link nicht geöffnet.</translation>
    </message>
    <message>
        <source>Tarnwick cannot open the link in &quot;%1&quot;.</source>
        <translation>Tarnwick kann den Link in &quot;%1&quot; nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>LinkKind</name>
    <message>
        <source>HTTP Link</source>
        <translation>HTTP-Link</translation>
    </message>
    <message>
        <source>FTP Link</source>
        <translation>FTP-Link</translation>
    </message>
    <message>
        <source>RealPlayer Link</source>
        <translation>RealPlayer-Link</translation>
    </message>
    <message>
        <source>RealPlayerLink</source>
        <translation>RealPlayer-Link</translation>
    </message>
    <message>
        <source>RealPlayer Link ( with Playing List )</source>
        <translation>RealPlayer-Link ( mit Wiedergabeliste )</translation>
    </message>
    <message>
        <source>Telnet Link</source>
        <translation>Telnet-Link</translation>
    </message>
    <message>
        <source>Gother Link</source>
        <translation>Gother-Link</translation>
    </message>
    <message>
        <source>SSL HTTP Link</source>
        <translation>SSL-HTTP-Link</translation>
    </message>
    <message>
        <source>SSL HTTP Link </source>
        <translation>SSL-HTTP-Link </translation>
    </message>
</context>
<context>
    <name>LinkOpening</name>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Die Datei %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The file %1 is a symbolic link to nothing.</source>
        <translation>Die Datei %1 ist eine symbolische Verknüpfung ins Leere.</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file.</source>
        <translation>%1 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>The file %1 may be run as a program, and Tarnwick does not start programs.</source>
        <translation>Die Datei %1 ist als Programm ausführbar, und Tarnwick startet keine Programme.</translation>
    </message>
    <message>
        <source>The file %1 is a link file itself; open it in Tarnwick to see where it leads.</source>
        <translation>Die Datei %1 ist selbst eine Link-Datei; öffnen Sie sie in Tarnwick, um zu sehen, wohin sie führt.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Die Datei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no link to open.</source>
        <translation>Es gibt keinen Link zu öffnen.</translation>
    </message>
    <message>
        <source>%1 is not a valid link (%2).</source>
        <translation>%1 ist kein gültiger Link (%2).</translation>
    </message>
    <message>
        <source>%1 is not a whole link: it names no scheme such as &quot;http://&quot; in front.</source>
        <translation>%1 ist kein vollständiger Link: Vorne steht kein Schema wie &quot;http://&quot;.</translation>
    </message>
    <message>
        <source>Tarnwick opens only %1 links, and %2 is none of them.</source>
        <translation>Tarnwick öffnet nur %1-Links, und %2 gehört nicht dazu.</translation>
    </message>
    <message>
        <source>%1 names no file on this computer.</source>
        <translation>%1 bezeichnet keine Datei auf diesem Computer.</translation>
    </message>
    <message>
        <source>%1 names no host.</source>
        <translation>%1 nennt keinen Host.</translation>
    </message>
    <message>
        <source>The desktop has no program that opens %1, or that program could not be started.</source>
        <translation>Der Desktop hat kein Programm, das %1 öffnet, oder dieses Programm ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>The file %1 is of a type the desktop would run or launch (%2, %3), and Tarnwick does not start programs.</source>
        <translation>Die Datei %1 ist von einem Typ, den der Desktop ausführen oder starten würde (%2, %3), und Tarnwick startet keine Programme.</translation>
    </message>
    <message>
        <source>The file %1 belongs to another user, who could put a different file in its place before the desktop opens it.</source>
        <translation>Die Datei %1 gehört einem anderen Benutzer, der eine andere Datei an ihre Stelle setzen könnte, bevor der Desktop sie öffnet.</translation>
    </message>
    <message>
        <source>Other users may change the folder %1, and could put a different file in place of %2 before the desktop opens it.</source>
        <translation>Andere Benutzer dürfen den Ordner %1 ändern und könnten eine andere Datei an die Stelle von %2 setzen, bevor der Desktop sie öffnet.</translation>
    </message>
    <message>
        <source>The file name %1 holds a control character, and Tarnwick does not hand such names on.</source>
        <translation>Der Dateiname %1 enthält ein Steuerzeichen, und Tarnwick gibt solche Namen nicht weiter.</translation>
    </message>
    <message>
        <source>The file %1 leads to %2, which is not named as a RealPlayer metafile.</source>
        <translation>Die Datei %1 führt zu %2, dessen Name nicht der einer RealPlayer-Metadatei ist.</translation>
    </message>
    <message>
        <source>%1 holds a control character (a line end, a tab, a NUL...), and no link handed on may hold one.</source>
        <translation>%1 enthält ein Steuerzeichen (ein Zeilenende, einen Tabulator, ein NUL ...), und kein weitergegebener Link darf eines enthalten.</translation>
    </message>
    <message>
        <source>%1 holds half of a character, and cannot be handed on as it is written.</source>
        <translation>%1 enthält ein halbes Zeichen und kann nicht so weitergegeben werden, wie es geschrieben ist.</translation>
    </message>
</context>
<context>
    <name>LinkReader</name>
    <message>
        <source>No file was named.</source>
        <translation>Es wurde keine Datei angegeben.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not an ordinary file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>It cannot be read: %1.</source>
        <translation>Sie kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>It is too large to be a link file.</source>
        <translation>Sie ist zu groß für eine Link-Datei.</translation>
    </message>
    <message>
        <source>It cannot be read.</source>
        <translation>Sie kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>It holds no RealPlayer link that Tarnwick can read.</source>
        <translation>Sie enthält keinen RealPlayer-Link, den Tarnwick lesen kann.</translation>
    </message>
    <message>
        <source>It holds no Internet link that Tarnwick can read: an Internet Shortcut has its link on a line that starts with &quot;URL=&quot;.</source>
        <translation>Sie enthält keinen Internet-Link, den Tarnwick lesen kann: Eine Internetverknüpfung hat ihren Link in einer Zeile, die mit &quot;URL=&quot; beginnt.</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>The component that writes link files (%1) could not be started: %2</source>
        <translation>Die Komponente, die Link-Dateien schreibt (%1), ließ sich nicht starten: %2</translation>
    </message>
    <message>
        <source>URL :</source>
        <translation>URL :</translation>
    </message>
    <message>
        <source>Right click here to change the kind of the Link</source>
        <translation>Hier rechts klicken, um die Art des Links zu ändern</translation>
    </message>
    <message>
        <source>Your Link goes here</source>
        <translation>Hier steht Ihr Link</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>E&amp;xport As...</source>
        <translation>E&amp;xportieren als...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Link</source>
        <translation>&amp;Link</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>Link ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Option</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Show &amp;Tips at Startup</source>
        <translation>&amp;Tipps beim Start zeigen</translation>
    </message>
    <message>
        <source>Show &amp;Startup Wizard</source>
        <translation>&amp;Startassistent zeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>&amp;About Tarnwick</source>
        <translation>Ü&amp;ber Tarnwick</translation>
    </message>
    <message>
        <source>Export As</source>
        <translation>Exportieren als</translation>
    </message>
    <message>
        <source>The link could not be exported to &quot;%1&quot;.</source>
        <translation>Der Link konnte nicht nach &quot;%1&quot; exportiert werden.</translation>
    </message>
    <message>
        <source>The link could not be saved to &quot;%1&quot;.</source>
        <translation>Der Link konnte nicht in &quot;%1&quot; gespeichert werden.</translation>
    </message>
    <message>
        <source>The help could not be opened.</source>
        <translation>Die Hilfe konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a web location (.webloc), which cannot hold a RealPlayer link.</source>
        <translation>&quot;%1&quot; ist eine Web-Adresse (.webloc), die keinen RealPlayer-Link aufnehmen kann.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a desktop link (.desktop), which cannot hold a RealPlayer link.</source>
        <translation>&quot;%1&quot; ist eine Desktop-Verknüpfung (.desktop), die keinen RealPlayer-Link aufnehmen kann.</translation>
    </message>
    <message>
        <source>Do you want to save the link in another file?</source>
        <translation>Möchten Sie den Link in einer anderen Datei speichern?</translation>
    </message>
    <message>
        <source>&amp;Check Link</source>
        <translation>Link &amp;prüfen</translation>
    </message>
    <message>
        <source>Chec&amp;k Links...</source>
        <translation>Links &amp;prüfen...</translation>
    </message>
    <message>
        <source>&amp;Import Bookmarks...</source>
        <translation>Lesezeichen &amp;importieren...</translation>
    </message>
    <message>
        <source>Export Folder as &amp;Bookmarks...</source>
        <translation>Ordner als &amp;Lesezeichen exportieren...</translation>
    </message>
</context>
<context>
    <name>MovedLinks</name>
    <message>
        <source>The link in the file is no longer the one checked; the file is left as it is.</source>
        <translation>Der Link in der Datei ist nicht mehr der geprüfte; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The file is too large to be a bookmark file.</source>
        <translation>Die Datei ist zu groß für eine Lesezeichendatei.</translation>
    </message>
    <message>
        <source>The file is no longer a bookmark file; it is left as it is.</source>
        <translation>Die Datei ist keine Lesezeichendatei mehr; sie bleibt, wie sie ist.</translation>
    </message>
</context>
<context>
    <name>SafeWrite</name>
    <message>
        <source>No recovery copy of the file could be kept: its folder takes no new files, and there is no recovery folder (neither XDG_STATE_HOME nor a home folder is set)</source>
        <translation>Es konnte keine Sicherungskopie der Datei angelegt werden: Der Ordner der Datei nimmt keine neuen Dateien auf, und es gibt keinen Wiederherstellungsordner (weder XDG_STATE_HOME noch ein Benutzerordner ist festgelegt)</translation>
    </message>
    <message>
        <source>No recovery copy of the file could be kept: its folder takes no new files, and none could be made in &quot;%1&quot;</source>
        <translation>Es konnte keine Sicherungskopie der Datei angelegt werden: Der Ordner der Datei nimmt keine neuen Dateien auf, und in &quot;%1&quot; konnte keine angelegt werden</translation>
    </message>
</context>
<context>
    <name>SaveQuestion</name>
    <message>
        <source>Your Internet Shortcut haven&apos;t been saved. Do you want to save it now ?</source>
        <translation>Ihre Internetverknüpfung wurde noch nicht gespeichert. Möchten Sie sie jetzt speichern?</translation>
    </message>
</context>
<context>
    <name>StartupFile</name>
    <message>
        <source>Tarnwick cannot open the file &quot;%1&quot;.

%2

Tarnwick starts with a new link instead.</source>
        <translation>Tarnwick kann die Datei &quot;%1&quot; nicht öffnen.

%2

Tarnwick beginnt stattdessen mit einem neuen Link.</translation>
    </message>
</context>
<context>
    <name>StartupLink</name>
    <message>
        <source>tarnwick: cannot open the link in &quot;%1&quot;: %2</source>
        <translation>tarnwick: Der Link in &quot;%1&quot; kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>SysInfo</name>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Die Systeminformationen sind zurzeit nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>WizardRows</name>
    <message>
        <source>Tarnwick logo</source>
        <translation>Tarnwick-Logo</translation>
    </message>
</context>
<context>
    <name>frmHelpCreate</name>
    <message>
        <source>Q : How to Create the Link ?</source>
        <translation>F : Wie erstelle ich den Link?</translation>
    </message>
    <message>
        <source>Ans : You can Create the Link by :</source>
        <translation>Antw. : Sie erstellen den Link so :</translation>
    </message>
    <message>
        <source>Click &quot;Link&quot; on the Menu Bar, then Select &quot;Create&quot; on the Menu....</source>
        <translation>Klicken Sie in der Menüleiste auf &quot;Link&quot;, dann auf &quot;Erstellen&quot;....</translation>
    </message>
    <message>
        <source>Press CTRL-C to Create the Link...</source>
        <translation>Drücken Sie STRG-C...</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; on the Menu Bar, then Select &quot;Save&quot; or &quot;Save As&quot; in the Menu...</source>
        <translation>Klicken Sie auf &quot;Datei&quot;, dann auf &quot;Speichern&quot; oder &quot;Speichern unter&quot;...</translation>
    </message>
    <message>
        <source>Back to Content</source>
        <translation>Zum Inhalt</translation>
    </message>
</context>
<context>
    <name>frmHelpKind</name>
    <message>
        <source>Q : How to Change the Web Link Kind ?</source>
        <translation>F : Wie ändere ich die Art des Links?</translation>
    </message>
    <message>
        <source>Ans : You can change the mode by :</source>
        <translation>Antw. : Sie ändern die Art so :</translation>
    </message>
    <message>
        <source>Right Click the &quot;URL : &quot; Label on the left hand-side of the Tarnwick&apos;s Window</source>
        <translation>Rechtsklick auf die Beschriftung &quot;URL : &quot; links im Tarnwick-Fenster</translation>
    </message>
    <message>
        <source>Right Click the space in the Tarnwick&apos;s Window</source>
        <translation>Rechtsklick auf die freie Fläche im Tarnwick-Fenster</translation>
    </message>
    <message>
        <source>Click the &quot;Link&quot; Menu on the Menu Bar</source>
        <translation>Klick auf das Menü &quot;Link&quot;</translation>
    </message>
    <message>
        <source>Back to the Content</source>
        <translation>Zurück zum Inhalt</translation>
    </message>
</context>
<context>
    <name>frmHelpNew</name>
    <message>
        <source>Q : How to Open a New Link and Save a Link ?</source>
        <translation>F : Neuen Link beginnen und speichern?</translation>
    </message>
    <message>
        <source>Ans : 1. You can open a New Link by :</source>
        <translation>Antw. : 1. Neuer Link :</translation>
    </message>
    <message>
        <source>Press CTRL-N to Open a New Link</source>
        <translation>Drücken Sie STRG-N</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; on the Menu Bar, then Select &quot;New&quot; on the Menu</source>
        <translation>Klicken Sie in der Menüleiste auf &quot;Datei&quot;, dann auf &quot;Neu&quot;</translation>
    </message>
    <message>
        <source>2. You can Save a Link by :</source>
        <translation>2. Link speichern :</translation>
    </message>
    <message>
        <source>Press CTRL-S to Save the Link</source>
        <translation>Drücken Sie STRG-S</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; On the Menu Bar, the Select &quot;Save&quot; and &quot;Save As&quot;</source>
        <translation>Menü &quot;Datei&quot;, &quot;Speichern (unter)&quot;</translation>
    </message>
    <message>
        <source>Back to Content</source>
        <translation>Zum Inhalt</translation>
    </message>
</context>
<context>
    <name>frmNew</name>
    <message>
        <source>Create New Link Wizard</source>
        <translation>Assistent für neue Links</translation>
    </message>
    <message>
        <source>New A ...</source>
        <translation>Neu ...</translation>
    </message>
    <message>
        <source>HTTP Link</source>
        <translation>HTTP-Link</translation>
    </message>
    <message>
        <source>Click to Create HTTP Link</source>
        <translation>Klicken, um einen HTTP-Link zu erstellen</translation>
    </message>
    <message>
        <source>FTP Link</source>
        <translation>FTP-Link</translation>
    </message>
    <message>
        <source>Click to Create FTP Link</source>
        <translation>Klicken, um einen FTP-Link zu erstellen</translation>
    </message>
    <message>
        <source>RealPlayer Link</source>
        <translation>RealPlayer-Link</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link</source>
        <translation>Klicken, um einen RealPlayer-Link zu erstellen</translation>
    </message>
    <message>
        <source>Telnet Link</source>
        <translation>Telnet-Link</translation>
    </message>
    <message>
        <source>Click to Create Telnet Link</source>
        <translation>Klicken, um einen Telnet-Link zu erstellen</translation>
    </message>
    <message>
        <source>Gother Link</source>
        <translation>Gother-Link</translation>
    </message>
    <message>
        <source>Click to Create Gother Link</source>
        <translation>Klicken, um einen Gother-Link zu erstellen</translation>
    </message>
    <message>
        <source>SSL HTTP Link</source>
        <translation>SSL-HTTP-Link</translation>
    </message>
    <message>
        <source>Click to Create SSL HTTP Link</source>
        <translation>Klicken, um einen SSL-HTTP-Link zu erstellen</translation>
    </message>
</context>
<context>
    <name>frmOpening</name>
    <message>
        <source>Starting Tarnwick...</source>
        <translation>Tarnwick startet...</translation>
    </message>
    <message>
        <source>To Start a New Link</source>
        <translation>Neuen Link beginnen</translation>
    </message>
    <message>
        <source>To Open an Exist Link</source>
        <translation>Vorhandenen Link öffnen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Beim Start zeigen</translation>
    </message>
</context>
<context>
    <name>frmRA</name>
    <message>
        <source>RealPlayer Link ( Normal )</source>
        <translation>RealPlayer-Link ( normal )</translation>
    </message>
    <message>
        <source>RealPlayer Link ( with Playing List )</source>
        <translation>RealPlayer-Link ( mit Wiedergabeliste )</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link</source>
        <translation>Klicken, um einen RealPlayer-Link zu erstellen</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link ( with Play List )</source>
        <translation>Klicken, um einen RealPlayer-Link ( mit Wiedergabeliste ) zu erstellen</translation>
    </message>
</context>
<context>
    <name>frmRAList</name>
    <message>
        <source>Tarnwick - RealAudio Link ( with Playing List ) Editor</source>
        <translation>Tarnwick - Editor für RealAudio-Links ( mit Wiedergabeliste )</translation>
    </message>
    <message>
        <source>RealAudio Link : </source>
        <translation>RealAudio-Link : </translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>&amp;Create</source>
        <translation>&amp;Erstellen</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>Link ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Please Fill the Link</source>
        <translation>Bitte geben Sie den Link ein</translation>
    </message>
    <message>
        <source>Do you want to create another Realaudio Link ( with Play List )  ?</source>
        <translation>Möchten Sie einen weiteren RealAudio-Link ( mit Wiedergabeliste ) erstellen?</translation>
    </message>
    <message>
        <source>Do you want to save the file before closing ?</source>
        <translation>Möchten Sie die Datei vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>The play list could not be saved to &quot;%1&quot;.</source>
        <translation>Die Wiedergabeliste konnte nicht in &quot;%1&quot; gespeichert werden.</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
</context>
<context>
    <name>frmStart</name>
    <message>
        <source>For Windows 95/NT</source>
        <translation>Für Windows 95/NT</translation>
    </message>
    <message>
        <source>Tarnwick logo</source>
        <translation>Tarnwick-Logo</translation>
    </message>
</context>
<context>
    <name>frmTip</name>
    <message>
        <source>That the %1 file was not found? </source>
        <translation>Dass die Datei %1 nicht gefunden wurde? </translation>
    </message>
    <message>
        <source>Create a text file named %1 using NotePad with 1 tip per line. Then place it in the same directory as the application. </source>
        <translation>Legen Sie mit einem Texteditor eine Textdatei namens %1 an, mit einem Tipp pro Zeile. Legen Sie sie dann in denselben Ordner wie das Programm. </translation>
    </message>
    <message>
        <source>Tip of the Day</source>
        <translation>Tipp des Tages</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Wussten Sie schon...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Next Tip</source>
        <translation>&amp;Nächster Tipp</translation>
    </message>
    <message>
        <source>&amp;Show Tips at Startup</source>
        <translation>&amp;Tipps beim Start</translation>
    </message>
</context>
<context>
    <name>twk::help::frmHelp</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Ext</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Welcome to the help of the Tarnwick....</source>
        <translation>Willkommen in der Hilfe zu Tarnwick....</translation>
    </message>
    <message>
        <source>How to...</source>
        <translation>Wie kann ich...</translation>
    </message>
    <message>
        <source>    Change the Kind of the Link</source>
        <translation>    die Art des Links ändern</translation>
    </message>
    <message>
        <source>    Create the Link</source>
        <translation>    den Link erstellen</translation>
    </message>
    <message>
        <source>    Open a New Link and Save a Link</source>
        <translation>    einen neuen Link beginnen und speichern</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Hilfethemen</translation>
    </message>
</context>
<context>
    <name>twk::help::frmHelpHowTo</name>
    <message>
        <source>    Change the Kind of the Link</source>
        <translation>    die Art des Links ändern</translation>
    </message>
    <message>
        <source>    Create the Link</source>
        <translation>    den Link erstellen</translation>
    </message>
    <message>
        <source>    Open a New Link and Save a Link</source>
        <translation>    einen neuen Link beginnen und speichern</translation>
    </message>
    <message>
        <source>How to...</source>
        <translation>Wie kann ich...</translation>
    </message>
</context>
</TS>
