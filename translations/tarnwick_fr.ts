<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutForm</name>
    <message>
        <source>Written by the Tarnwick developers</source>
        <translation>Écrit par les développeurs de Tarnwick</translation>
    </message>
    <message>
        <source>for everyone who keeps links by hand.</source>
        <translation>pour qui tient ses liens à la main.</translation>
    </message>
    <message>
        <source>Thank you for using Tarnwick!</source>
        <translation>Merci d&apos;utiliser Tarnwick !</translation>
    </message>
    <message>
        <source>About Tarnwick</source>
        <translation>À propos de Tarnwick</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Système...</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <translation>À propos de %1 ...</translation>
    </message>
    <message>
        <source>System information cannot be shown: the component library (%1) could not be used: %2</source>
        <translation>Les informations système ne peuvent pas être affichées : la bibliothèque de composants (%1) est inutilisable : %2</translation>
    </message>
    <message>
        <source>Tarnwick logo</source>
        <translation>Logo de Tarnwick</translation>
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
        <translation>Importer des marque-pages</translation>
    </message>
    <message>
        <source>Export Folder as Bookmarks</source>
        <translation>Exporter un dossier en marque-pages</translation>
    </message>
    <message>
        <source>Choose the Folder for the Links</source>
        <translation>Choisir le dossier des liens</translation>
    </message>
    <message>
        <source>Write each bookmark as:</source>
        <translation>Écrire chaque marque-page comme :</translation>
    </message>
    <message>
        <source>Choose the Folder to Export</source>
        <translation>Choisir le dossier à exporter</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>« %1 » existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>%1 links: %2 alive, %3 moved, %4 redirected, %5 dead, %6 unreachable, %7 with a certificate problem, %8 not checked</source>
        <translation>%1 liens : %2 valides, %3 déplacés, %4 redirigés, %5 morts, %6 injoignables, %7 avec un problème de certificat, %8 non vérifiés</translation>
    </message>
    <message>
        <source>%1 of %2 links checked</source>
        <translation>%1 liens vérifiés sur %2</translation>
    </message>
    <message>
        <source>moved links updated</source>
        <translation>liens déplacés mis à jour</translation>
    </message>
</context>
<context>
    <name>CheckLinksForm</name>
    <message>
        <source>Alive</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>Moved</source>
        <translation>Déplacé</translation>
    </message>
    <message>
        <source>Redirected</source>
        <translation>Redirigé</translation>
    </message>
    <message>
        <source>Dead</source>
        <translation>Mort</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Injoignable</translation>
    </message>
    <message>
        <source>Certificate problem</source>
        <translation>Problème de certificat</translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation>Non vérifié</translation>
    </message>
    <message>
        <source>Bookmarks ( *.html, places.sqlite, Bookmarks )</source>
        <translation>Signets ( *.html, places.sqlite, Bookmarks )</translation>
    </message>
    <message>
        <source>All Files ( *.* )</source>
        <translation>Tous les fichiers ( *.* )</translation>
    </message>
    <message>
        <source>Check Links</source>
        <translation>Vérifier les liens</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Afficher :</translation>
    </message>
    <message>
        <source>All Links</source>
        <translation>Tous les liens</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>New Address</source>
        <translation>Nouvelle adresse</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Liens</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>&amp;Ouvrir le lien</translation>
    </message>
    <message>
        <source>&amp;Update Moved Links...</source>
        <translation>&amp;Mettre à jour les liens déplacés...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Check the links of:</source>
        <translation>Vérifier les liens de :</translation>
    </message>
    <message>
        <source>A folder of link files</source>
        <translation>un dossier de fichiers de liens</translation>
    </message>
    <message>
        <source>A bookmark file</source>
        <translation>un fichier de signets</translation>
    </message>
    <message>
        <source>Choose the Folder to Check</source>
        <translation>Choisir le dossier à vérifier</translation>
    </message>
    <message>
        <source>Choose the Bookmark File to Check</source>
        <translation>Choisir le fichier de signets à vérifier</translation>
    </message>
    <message>
        <source>Moved, updated</source>
        <translation>Déplacé, mis à jour</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Write the new address of each moved link into its file?

Files that will change: %1</source>
        <translation>Écrire la nouvelle adresse de chaque lien déplacé dans son fichier ?

Fichiers qui changeront : %1</translation>
    </message>
    <message>
        <source>Files updated: %1</source>
        <translation>Fichiers mis à jour : %1</translation>
    </message>
    <message>
        <source>These files could not be written:</source>
        <translation>Ces fichiers n’ont pas pu être écrits :</translation>
    </message>
    <message>
        <source>No links found.</source>
        <translation>Aucun lien trouvé.</translation>
    </message>
    <message>
        <source>%1 of %2 links checked</source>
        <translation>%1 liens vérifiés sur %2</translation>
    </message>
    <message>
        <source>Check cancelled.</source>
        <translation>Vérification annulée.</translation>
    </message>
    <message>
        <source>Reading the links...</source>
        <translation>Lecture des liens...</translation>
    </message>
</context>
<context>
    <name>CollectionRun</name>
    <message>
        <source>%1 links, %2 folders</source>
        <translation>%1 liens, %2 dossiers</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be converted into &quot;%2&quot;.</source>
        <translation>« %1 » n&apos;a pas pu être converti en « %2 ».</translation>
    </message>
    <message>
        <source>The conversion was cancelled. The links written so far stay in &quot;%1&quot;.</source>
        <translation>La conversion a été annulée. Les liens déjà écrits restent dans « %1 ».</translation>
    </message>
    <message>
        <source>The conversion was cancelled. Nothing was written to &quot;%1&quot;.</source>
        <translation>La conversion a été annulée. Rien n&apos;a été écrit dans « %1 ».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was converted into &quot;%2&quot;.</source>
        <translation>« %1 » a été converti en « %2 ».</translation>
    </message>
    <message>
        <source>%1 links, %2 folders, %3 skipped</source>
        <translation>%1 liens, %2 dossiers, %3 ignorés</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>Collections</name>
    <message>
        <source>The file is too large to be read.</source>
        <translation>Le fichier est trop volumineux pour être lu.</translation>
    </message>
    <message>
        <source>(separator)</source>
        <translation>(séparateur)</translation>
    </message>
    <message>
        <source>A separator, which no folder of files can hold.</source>
        <translation>Un séparateur, qu&apos;aucun dossier de fichiers ne peut contenir.</translation>
    </message>
    <message>
        <source>A bookmarklet (javascript:), which runs in the browser&apos;s page and is no link to a place.</source>
        <translation>Un bookmarklet (javascript:), qui s&apos;exécute dans la page du navigateur et ne mène à aucun endroit.</translation>
    </message>
    <message>
        <source>A query of Firefox&apos;s (place:), which only Firefox understands.</source>
        <translation>Une requête de Firefox (place:), que seul Firefox comprend.</translation>
    </message>
    <message>
        <source>The bookmark holds no link.</source>
        <translation>Le marque-page ne contient aucun lien.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>%1 links, %2 folders, %3 skipped</source>
        <translation>%1 liens, %2 dossiers, %3 ignorés</translation>
    </message>
    <message>
        <source>There is no such file or folder.</source>
        <translation>Ce fichier ou ce dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Not a collection of links: a folder, a bookmark file (.html, .htm), a Firefox places.sqlite or a Chromium Bookmarks file.</source>
        <translation>Pas une collection de liens : un dossier, un fichier de marque-pages (.html, .htm), un places.sqlite de Firefox ou un fichier Bookmarks de Chromium.</translation>
    </message>
    <message>
        <source>This is not a bookmark file: it does not begin with &lt;!DOCTYPE NETSCAPE-Bookmark-file-1&gt;.</source>
        <translation>Ce n&apos;est pas un fichier de marque-pages : il ne commence pas par &lt;!DOCTYPE NETSCAPE-Bookmark-file-1&gt;.</translation>
    </message>
    <message>
        <source>The Firefox bookmarks could not be read: %1</source>
        <translation>Les marque-pages de Firefox n&apos;ont pas pu être lus : %1</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver (libqt6sql6-sqlite) is not installed.</source>
        <translation>Le pilote SQLite de Qt (libqt6sql6-sqlite) n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>it holds no bookmarks.</source>
        <translation>il ne contient aucun marque-page.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Ce fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>This is not a Chromium bookmarks file: it holds no &quot;roots&quot;.</source>
        <translation>Ce n&apos;est pas un fichier de marque-pages de Chromium : il ne contient pas de « roots ».</translation>
    </message>
    <message>
        <source>It is %1, not a file.</source>
        <translation>C&apos;est %1, pas un fichier.</translation>
    </message>
</context>
<context>
    <name>ComRuntime</name>
    <message>
        <source>The component is not installed (its class is not registered)</source>
        <translation>Le composant n&apos;est pas installé (sa classe n&apos;est pas enregistrée)</translation>
    </message>
    <message>
        <source>The component library could not be loaded</source>
        <translation>La bibliothèque de composants n&apos;a pas pu être chargée</translation>
    </message>
    <message>
        <source>The component library is not a valid component server</source>
        <translation>La bibliothèque de composants n&apos;est pas un serveur de composants valide</translation>
    </message>
    <message>
        <source>The component library does not serve this class</source>
        <translation>La bibliothèque de composants ne fournit pas cette classe</translation>
    </message>
    <message>
        <source>The component does not support the requested interface</source>
        <translation>Le composant ne prend pas en charge l&apos;interface demandée</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Argument non valide</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Non implémenté</translation>
    </message>
    <message>
        <source>Error 0x%1</source>
        <translation>Erreur 0x%1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Tarnwick writes Internet link files by hand: Internet Shortcuts (.url) and RealPlayer metafiles (.ram). It reads and writes other desktops&apos; links too (%1).</source>
        <translation>Tarnwick écrit à la main des fichiers de liens Internet : raccourcis Internet (.url) et métafichiers RealPlayer (.ram). Il lit et écrit aussi les liens d&apos;autres bureaux (%1).</translation>
    </message>
    <message>
        <source>A link file (%1), or another desktop&apos;s link file (%2), to open after the splash, in place of the tip of the day and the startup wizard.</source>
        <translation>Un fichier de lien (%1), ou le fichier de lien d&apos;un autre bureau (%2), à ouvrir après l&apos;écran d&apos;accueil, à la place de l&apos;astuce du jour et de l&apos;assistant de démarrage.</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[fichier]</translation>
    </message>
    <message>
        <source>
Try &apos;tarnwick --help&apos; for more information.
</source>
        <translation>
Essayez « tarnwick --help » pour plus d&apos;informations.
</translation>
    </message>
    <message>
        <source>--open-link and --convert do not go together.</source>
        <translation>--open-link et --convert ne vont pas ensemble.</translation>
    </message>
    <message>
        <source>--open-link opens one file, and no other file is named with it.</source>
        <translation>--open-link ouvre un seul fichier, et aucun autre fichier ne l&apos;accompagne.</translation>
    </message>
    <message>
        <source>--convert takes a source and a target file, not %1.</source>
        <translation>--convert attend un fichier source et un fichier cible, pas %1.</translation>
    </message>
    <message>
        <source>one file at a time, not %1.</source>
        <translation>un seul fichier à la fois, pas %1.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Opens the link in &lt;file&gt; (%1) with the desktop&apos;s default program for it, without showing Tarnwick; a .ram file is handed on whole, for the player to read its play list.</source>
        <translation>Ouvre le lien de &lt;fichier&gt; (%1) avec le programme par défaut du bureau, sans afficher Tarnwick ; un fichier .ram est transmis en entier, pour que le lecteur lise sa liste de lecture.</translation>
    </message>
    <message>
        <source>Reads the link file SOURCE (%1) and writes its link to TARGET in the kind TARGET&apos;s name ends in (%2); a play list keeps all its streams in a .ram target, other targets take its first. Shows no window and needs no display.</source>
        <translation>Lit le fichier de lien SOURCE (%1) et écrit son lien dans TARGET, du type que donne la fin du nom de TARGET (%2) ; une liste de lecture garde tous ses flux dans une cible .ram, les autres cibles prennent le premier. N&apos;affiche aucune fenêtre et n&apos;a besoin d&apos;aucun écran.</translation>
    </message>
    <message>
        <source>With --convert: converts a whole collection, a folder of link files (%1) or a bookmark file (.html, .htm), a Firefox places.sqlite or a Chromium Bookmarks file, into a bookmark file or a folder, one link file of the kind &lt;kind&gt; (%2; %3 when not given) a bookmark. Each item not converted is named on standard error; the status is 0 when all were, 2 when some were skipped, 1 when nothing could be written.</source>
        <translation>Avec --convert : convertit une collection entière, un dossier de fichiers de liens (%1) ou un fichier de marque-pages (.html, .htm), un places.sqlite de Firefox ou un fichier Bookmarks de Chromium, en un fichier de marque-pages ou un dossier, un fichier de lien du type &lt;kind&gt; (%2 ; %3 par défaut) par marque-page. Chaque élément non converti est nommé sur la sortie d&apos;erreur ; le statut est 0 quand tous l&apos;ont été, 2 quand certains ont été ignorés, 1 quand rien n&apos;a pu être écrit.</translation>
    </message>
    <message>
        <source>kind</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>--kind takes one of %1, not &quot;%2&quot;.</source>
        <translation>--kind prend l&apos;un de %1, pas « %2 ».</translation>
    </message>
    <message>
        <source>--kind goes with --convert only.</source>
        <translation>--kind ne va qu&apos;avec --convert.</translation>
    </message>
    <message>
        <source>Checks the links of each SOURCE (a link file, a folder of them or a bookmark file): one line a link on standard output, tab-separated (result, HTTP code, source, link, new address or reason), and a summary on standard error. Exit status 0 when every link checked is alive, 2 when some are not, 1 when a source cannot be read. Shows no window and needs no display.</source>
        <translation>Vérifie les liens de chaque SOURCE (un fichier de lien, un dossier de ceux-ci ou un fichier de signets) : une ligne par lien sur la sortie standard, séparée par des tabulations (résultat, code HTTP, source, lien, nouvelle adresse ou raison), et un résumé sur la sortie d&apos;erreur. Code de sortie 0 quand chaque lien vérifié est valide, 2 quand certains ne le sont pas, 1 quand une source ne peut pas être lue. N&apos;affiche aucune fenêtre et n&apos;a besoin d&apos;aucun écran.</translation>
    </message>
    <message>
        <source>With --check: how long one request may take, in seconds (10 when not given).</source>
        <translation>Avec --check : durée maximale d&apos;une requête, en secondes (10 si non indiquée).</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>With --check: writes the new address of each link that moved (a permanent redirect) into its file, keeping all else the file holds.</source>
        <translation>Avec --check : écrit la nouvelle adresse de chaque lien déplacé (une redirection permanente) dans son fichier, en gardant tout le reste du fichier.</translation>
    </message>
    <message>
        <source>--check goes with neither --open-link nor --convert.</source>
        <translation>--check ne va ni avec --open-link ni avec --convert.</translation>
    </message>
    <message>
        <source>--timeout and --update-moved go with --check only.</source>
        <translation>--timeout et --update-moved ne vont qu&apos;avec --check.</translation>
    </message>
    <message>
        <source>--check takes a link file, a folder or a bookmark file.</source>
        <translation>--check prend un fichier de lien, un dossier ou un fichier de signets.</translation>
    </message>
    <message>
        <source>--timeout takes a number of seconds up to 3600, not %1.</source>
        <translation>--timeout prend un nombre de secondes jusqu&apos;à 3600, pas %1.</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>The target&apos;s name must end in %1, which says what to write.</source>
        <translation>Le nom de la cible doit se terminer par %1, ce qui indique quoi écrire.</translation>
    </message>
    <message>
        <source>A collection is converted into a bookmark file (.html, .htm) or a folder.</source>
        <translation>Une collection se convertit en un fichier de marque-pages (.html, .htm) ou en un dossier.</translation>
    </message>
    <message>
        <source>--kind is for a folder target; a bookmark file holds its links itself.</source>
        <translation>--kind vaut pour un dossier cible ; un fichier de marque-pages contient lui-même ses liens.</translation>
    </message>
    <message>
        <source>Interrupted: the %1 links and %2 folders written so far are kept.</source>
        <translation>Interrompu : les %1 liens et %2 dossiers écrits jusqu&apos;ici sont conservés.</translation>
    </message>
    <message>
        <source>--kind is for a whole collection: a folder, a bookmark file or a browser&apos;s bookmarks.</source>
        <translation>--kind vaut pour une collection entière : un dossier, un fichier de marque-pages ou les marque-pages d&apos;un navigateur.</translation>
    </message>
</context>
<context>
    <name>DesktopHandler</name>
    <message>
        <source>The desktop could not read the file %1.</source>
        <translation>Le bureau n&apos;a pas pu lire le fichier %1.</translation>
    </message>
    <message>
        <source>The desktop has no program that opens %1.</source>
        <translation>Le bureau n&apos;a aucun programme qui ouvre %1.</translation>
    </message>
    <message>
        <source>The program the desktop chose for %1 failed.</source>
        <translation>Le programme que le bureau a choisi pour %1 a échoué.</translation>
    </message>
    <message>
        <source>xdg-open could not hand %1 on (exit status %2).</source>
        <translation>xdg-open n&apos;a pas pu transmettre %1 (code de sortie %2).</translation>
    </message>
    <message>
        <source>xdg-open, which hands links to the desktop, is not installed (it comes with the package xdg-utils).</source>
        <translation>xdg-open, qui transmet les liens au bureau, n&apos;est pas installé (il fait partie du paquet xdg-utils).</translation>
    </message>
    <message>
        <source>xdg-open could not be started (%1).</source>
        <translation>xdg-open n&apos;a pas pu être lancé (%1).</translation>
    </message>
    <message>
        <source>xdg-open ended before it handed %1 on.</source>
        <translation>xdg-open s&apos;est arrêté avant d&apos;avoir transmis %1.</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY n&apos;est pas défini</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; cannot be reached</source>
        <translation>l&apos;affichage X « %1 » est injoignable</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR is not set, where the Wayland display &quot;%1&quot; would be</source>
        <translation>XDG_RUNTIME_DIR, où serait l&apos;affichage Wayland « %1 », n&apos;est pas défini</translation>
    </message>
    <message>
        <source>the Wayland socket path &quot;%1&quot; is too long</source>
        <translation>le chemin du socket Wayland « %1 » est trop long</translation>
    </message>
    <message>
        <source>no Wayland compositor answers at &quot;%1&quot;</source>
        <translation>aucun compositeur Wayland ne répond à « %1 »</translation>
    </message>
    <message>
        <source>no platform is named</source>
        <translation>aucune plateforme n&apos;est indiquée</translation>
    </message>
    <message>
        <source>no display could be opened (%1)</source>
        <translation>aucun écran n&apos;a pu être ouvert (%1)</translation>
    </message>
</context>
<context>
    <name>FileFilter</name>
    <message>
        <source>Internet Link ( *.url )</source>
        <translation>Lien Internet ( *.url )</translation>
    </message>
    <message>
        <source>RealPlayer Link ( *.ram )</source>
        <translation>Lien RealPlayer ( *.ram )</translation>
    </message>
    <message>
        <source>All Files ( *.* )</source>
        <translation>Tous les fichiers ( *.* )</translation>
    </message>
    <message>
        <source>RealAudio Link ( *.ram )</source>
        <translation>Lien RealAudio ( *.ram )</translation>
    </message>
    <message>
        <source>Internet Link ( *.url, )</source>
        <translation>Lien Internet ( *.url, )</translation>
    </message>
    <message>
        <source>RealMedia File ( *.ra, *.ram, *.rm)</source>
        <translation>Fichier RealMedia ( *.ra, *.ram, *.rm)</translation>
    </message>
    <message>
        <source>Desktop Link ( *.desktop )</source>
        <translation>Lien de bureau ( *.desktop )</translation>
    </message>
    <message>
        <source>Web Location ( *.webloc )</source>
        <translation>Emplacement web ( *.webloc )</translation>
    </message>
    <message>
        <source>Pinned Site ( *.website )</source>
        <translation>Site épinglé ( *.website )</translation>
    </message>
    <message>
        <source>Bookmark File ( *.html *.htm )</source>
        <translation>Fichier de marque-pages ( *.html *.htm )</translation>
    </message>
    <message>
        <source>Firefox Bookmarks ( places.sqlite )</source>
        <translation>Marque-pages Firefox ( places.sqlite )</translation>
    </message>
    <message>
        <source>Chromium Bookmarks ( Bookmarks )</source>
        <translation>Marque-pages Chromium ( Bookmarks )</translation>
    </message>
    <message>
        <source>Bookmarks ( *.html, places.sqlite, Bookmarks )</source>
        <translation>Marque-pages ( *.html, places.sqlite, Bookmarks )</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Tarnwick Help</source>
        <translation>Aide de Tarnwick</translation>
    </message>
    <message>
        <source>The help windows cannot be shown.</source>
        <translation>Les fenêtres d&apos;aide ne peuvent pas être affichées.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Tarnwick Help</source>
        <translation>Aide de Tarnwick</translation>
    </message>
</context>
<context>
    <name>LeftoverCopies</name>
    <message>
        <source>An earlier save of &quot;%1&quot; did not finish: the file as it was before that save is kept in &quot;%2&quot;.</source>
        <translation>Un enregistrement précédent de « %1 » ne s&apos;est pas terminé : le fichier tel qu&apos;il était avant cet enregistrement est conservé dans « %2 ».</translation>
    </message>
</context>
<context>
    <name>LinkCheck</name>
    <message>
        <source>The link works: the file is there.</source>
        <translation>Le lien fonctionne : le fichier existe.</translation>
    </message>
    <message>
        <source>The link works (HTTP %1).</source>
        <translation>Le lien fonctionne (HTTP %1).</translation>
    </message>
    <message>
        <source>The link has moved for good (HTTP %1) to:
%2

The new address is the one to keep.</source>
        <translation>Le lien a été déplacé définitivement (HTTP %1) vers :
%2

C&apos;est la nouvelle adresse qu&apos;il faut garder.</translation>
    </message>
    <message>
        <source>The link works through a temporary redirect (HTTP %1) to:
%2</source>
        <translation>Le lien fonctionne par une redirection temporaire (HTTP %1) vers :
%2</translation>
    </message>
    <message>
        <source>The link is dead: %1.</source>
        <translation>Le lien est mort : %1.</translation>
    </message>
    <message>
        <source>The link is dead: the server answered HTTP %1 %2.</source>
        <translation>Le lien est mort : le serveur a répondu HTTP %1 %2.</translation>
    </message>
    <message>
        <source>The link could not be reached: %1.</source>
        <translation>Le lien n&apos;a pas pu être joint : %1.</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so the link was not followed: %1</source>
        <translation>Le certificat du site n&apos;est pas reconnu, le lien n&apos;a donc pas été suivi : %1</translation>
    </message>
    <message>
        <source>The link was not checked: %1.</source>
        <translation>Le lien n&apos;a pas été vérifié : %1.</translation>
    </message>
    <message>
        <source>not an address</source>
        <translation>pas une adresse</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier inexistant</translation>
    </message>
    <message>
        <source>%1: links are not checked</source>
        <translation>les liens %1: ne sont pas vérifiés</translation>
    </message>
    <message>
        <source>no host in the address</source>
        <translation>pas d&apos;hôte dans l&apos;adresse</translation>
    </message>
    <message>
        <source>name not found</source>
        <translation>nom introuvable</translation>
    </message>
    <message>
        <source>timed out after %1 s</source>
        <translation>délai dépassé après %1 s</translation>
    </message>
    <message>
        <source>redirect loop</source>
        <translation>boucle de redirections</translation>
    </message>
    <message>
        <source>more than %1 redirects</source>
        <translation>plus de %1 redirections</translation>
    </message>
    <message>
        <source>redirected to %1, which is not checked</source>
        <translation>redirigé vers %1, qui n&apos;est pas vérifié</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connexion refusée</translation>
    </message>
    <message>
        <source>connection closed</source>
        <translation>connexion fermée</translation>
    </message>
</context>
<context>
    <name>LinkFileKinds</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 ou %2</translation>
    </message>
</context>
<context>
    <name>LinkFolder</name>
    <message>
        <source>Not a link file: its name ends in none of %1.</source>
        <translation>Pas un fichier de lien : son nom ne se termine par aucun de %1.</translation>
    </message>
    <message>
        <source>The folder cannot be read.</source>
        <translation>Le dossier ne peut pas être lu.</translation>
    </message>
    <message>
        <source>A symbolic link to a folder, which is not followed.</source>
        <translation>Un lien symbolique vers un dossier, qui n&apos;est pas suivi.</translation>
    </message>
</context>
<context>
    <name>LinkFormats</name>
    <message>
        <source>a control character</source>
        <translation>un caractère de contrôle</translation>
    </message>
    <message>
        <source>a character</source>
        <translation>un caractère</translation>
    </message>
    <message>
        <source>There is no link to write: the link is empty.</source>
        <translation>Il n&apos;y a aucun lien à écrire : le lien est vide.</translation>
    </message>
    <message>
        <source>It holds binary data, not the text of a desktop entry.</source>
        <translation>Il contient des données binaires, pas le texte d&apos;une entrée de bureau.</translation>
    </message>
    <message>
        <source>It is not UTF-8 text, as a desktop entry is.</source>
        <translation>Ce n&apos;est pas du texte UTF-8, comme l&apos;est une entrée de bureau.</translation>
    </message>
    <message>
        <source>Line %1 is not a well-formed group header.</source>
        <translation>La ligne %1 n&apos;est pas un en-tête de groupe bien formé.</translation>
    </message>
    <message>
        <source>It has two [Desktop Entry] groups.</source>
        <translation>Il a deux groupes [Desktop Entry].</translation>
    </message>
    <message>
        <source>Line %1 is neither a group header, a key nor a comment: it is not a desktop entry.</source>
        <translation>La ligne %1 n&apos;est ni un en-tête de groupe, ni une clé, ni un commentaire : ce n&apos;est pas une entrée de bureau.</translation>
    </message>
    <message>
        <source>Line %1 comes before the first group header.</source>
        <translation>La ligne %1 précède le premier en-tête de groupe.</translation>
    </message>
    <message>
        <source>It has no [Desktop Entry] group.</source>
        <translation>Il n&apos;a pas de groupe [Desktop Entry].</translation>
    </message>
    <message>
        <source>Its [Desktop Entry] group has no Type key.</source>
        <translation>Son groupe [Desktop Entry] n&apos;a pas de clé Type.</translation>
    </message>
    <message>
        <source>It is a desktop entry of type &quot;%1&quot;, not a link (Type=Link).</source>
        <translation>C&apos;est une entrée de bureau de type « %1 », pas un lien (Type=Link).</translation>
    </message>
    <message>
        <source>Its [Desktop Entry] group has no URL key.</source>
        <translation>Son groupe [Desktop Entry] n&apos;a pas de clé URL.</translation>
    </message>
    <message>
        <source>It is not a well-formed XML property list: %1 (line %2).</source>
        <translation>Ce n&apos;est pas une liste de propriétés XML bien formée : %1 (ligne %2).</translation>
    </message>
    <message>
        <source>It holds no XML property list.</source>
        <translation>Il ne contient aucune liste de propriétés XML.</translation>
    </message>
    <message>
        <source>It is XML, but not a property list.</source>
        <translation>C&apos;est du XML, mais pas une liste de propriétés.</translation>
    </message>
    <message>
        <source>Its property list holds no dictionary.</source>
        <translation>Sa liste de propriétés ne contient aucun dictionnaire.</translation>
    </message>
    <message>
        <source>Its URL is not a string.</source>
        <translation>Son URL n&apos;est pas une chaîne.</translation>
    </message>
    <message>
        <source>Its dictionary has no URL.</source>
        <translation>Son dictionnaire n&apos;a pas d&apos;URL.</translation>
    </message>
    <message>
        <source>It is not a valid binary property list: its trailer or offset table does not fit the file.</source>
        <translation>Ce n&apos;est pas une liste de propriétés binaire valide : sa fin ou sa table des positions ne correspond pas au fichier.</translation>
    </message>
    <message>
        <source>It is not a valid binary property list: an object lies outside the file.</source>
        <translation>Ce n&apos;est pas une liste de propriétés binaire valide : un objet se trouve hors du fichier.</translation>
    </message>
    <message>
        <source>The link holds %1 (U+%2) at position %3, which no link file can hold.</source>
        <translation>Le lien contient %1 (U+%2) à la position %3, qu&apos;aucun fichier de lien ne peut contenir.</translation>
    </message>
    <message>
        <source>Its URL is empty: the file holds no link.</source>
        <translation>Son URL est vide : le fichier ne contient aucun lien.</translation>
    </message>
</context>
<context>
    <name>LinkHandOver</name>
    <message>
        <source>Tarnwick did not open the link.</source>
        <translation>Tarnwick n&apos;a pas ouvert le lien.</translation>
    </message>
    <message>
        <source>Tarnwick cannot open the link in &quot;%1&quot;.</source>
        <translation>Tarnwick ne peut pas ouvrir le lien de « %1 ».</translation>
    </message>
</context>
<context>
    <name>LinkKind</name>
    <message>
        <source>HTTP Link</source>
        <translation>Lien HTTP</translation>
    </message>
    <message>
        <source>FTP Link</source>
        <translation>Lien FTP</translation>
    </message>
    <message>
        <source>RealPlayer Link</source>
        <translation>Lien RealPlayer</translation>
    </message>
    <message>
        <source>RealPlayerLink</source>
        <translation>Lien RealPlayer</translation>
    </message>
    <message>
        <source>RealPlayer Link ( with Playing List )</source>
        <translation>Lien RealPlayer ( avec liste de lecture )</translation>
    </message>
    <message>
        <source>Telnet Link</source>
        <translation>Lien Telnet</translation>
    </message>
    <message>
        <source>Gother Link</source>
        <translation>Lien Gother</translation>
    </message>
    <message>
        <source>SSL HTTP Link</source>
        <translation>Lien SSL HTTP</translation>
    </message>
    <message>
        <source>SSL HTTP Link </source>
        <translation>Lien SSL HTTP </translation>
    </message>
</context>
<context>
    <name>LinkOpening</name>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Le fichier %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The file %1 is a symbolic link to nothing.</source>
        <translation>Le fichier %1 est un lien symbolique qui ne mène nulle part.</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file.</source>
        <translation>%1 n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The file %1 may be run as a program, and Tarnwick does not start programs.</source>
        <translation>Le fichier %1 peut être exécuté comme un programme, et Tarnwick ne lance pas de programmes.</translation>
    </message>
    <message>
        <source>The file %1 is a link file itself; open it in Tarnwick to see where it leads.</source>
        <translation>Le fichier %1 est lui-même un fichier de lien ; ouvrez-le dans Tarnwick pour voir où il mène.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Le fichier %1 ne peut pas être lu.</translation>
    </message>
    <message>
        <source>There is no link to open.</source>
        <translation>Il n&apos;y a aucun lien à ouvrir.</translation>
    </message>
    <message>
        <source>%1 is not a valid link (%2).</source>
        <translation>%1 n&apos;est pas un lien valide (%2).</translation>
    </message>
    <message>
        <source>%1 is not a whole link: it names no scheme such as &quot;http://&quot; in front.</source>
        <translation>%1 n&apos;est pas un lien complet : il ne commence par aucun schéma tel que « http:// ».</translation>
    </message>
    <message>
        <source>Tarnwick opens only %1 links, and %2 is none of them.</source>
        <translation>Tarnwick n&apos;ouvre que les liens %1, et %2 n&apos;en fait pas partie.</translation>
    </message>
    <message>
        <source>%1 names no file on this computer.</source>
        <translation>%1 ne désigne aucun fichier sur cet ordinateur.</translation>
    </message>
    <message>
        <source>%1 names no host.</source>
        <translation>%1 ne nomme aucun hôte.</translation>
    </message>
    <message>
        <source>The desktop has no program that opens %1, or that program could not be started.</source>
        <translation>Le bureau n&apos;a aucun programme qui ouvre %1, ou ce programme n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>The file %1 is of a type the desktop would run or launch (%2, %3), and Tarnwick does not start programs.</source>
        <translation>Le fichier %1 est d&apos;un type que le bureau exécuterait ou lancerait (%2, %3), et Tarnwick ne lance pas de programmes.</translation>
    </message>
    <message>
        <source>The file %1 belongs to another user, who could put a different file in its place before the desktop opens it.</source>
        <translation>Le fichier %1 appartient à un autre utilisateur, qui pourrait mettre un autre fichier à sa place avant que le bureau ne l&apos;ouvre.</translation>
    </message>
    <message>
        <source>Other users may change the folder %1, and could put a different file in place of %2 before the desktop opens it.</source>
        <translation>D&apos;autres utilisateurs peuvent modifier le dossier %1, et pourraient mettre un autre fichier à la place de %2 avant que le bureau ne l&apos;ouvre.</translation>
    </message>
    <message>
        <source>The file name %1 holds a control character, and Tarnwick does not hand such names on.</source>
        <translation>Le nom de fichier %1 contient un caractère de contrôle, et Tarnwick ne transmet pas de tels noms.</translation>
    </message>
    <message>
        <source>The file %1 leads to %2, which is not named as a RealPlayer metafile.</source>
        <translation>Le fichier %1 mène à %2, dont le nom n&apos;est pas celui d&apos;un métafichier RealPlayer.</translation>
    </message>
    <message>
        <source>%1 holds a control character (a line end, a tab, a NUL...), and no link handed on may hold one.</source>
        <translation>%1 contient un caractère de contrôle (une fin de ligne, une tabulation, un NUL...), et aucun lien transmis ne peut en contenir.</translation>
    </message>
    <message>
        <source>%1 holds half of a character, and cannot be handed on as it is written.</source>
        <translation>%1 contient la moitié d&apos;un caractère, et ne peut pas être transmis tel qu&apos;il est écrit.</translation>
    </message>
</context>
<context>
    <name>LinkReader</name>
    <message>
        <source>No file was named.</source>
        <translation>Aucun fichier n&apos;a été indiqué.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>C&apos;est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>It is not an ordinary file.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Ce fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>It cannot be read: %1.</source>
        <translation>Il ne peut pas être lu : %1.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>It is too large to be a link file.</source>
        <translation>Il est trop grand pour être un fichier de lien.</translation>
    </message>
    <message>
        <source>It cannot be read.</source>
        <translation>Il ne peut pas être lu.</translation>
    </message>
    <message>
        <source>It holds no RealPlayer link that Tarnwick can read.</source>
        <translation>Il ne contient aucun lien RealPlayer que Tarnwick sache lire.</translation>
    </message>
    <message>
        <source>It holds no Internet link that Tarnwick can read: an Internet Shortcut has its link on a line that starts with &quot;URL=&quot;.</source>
        <translation>Il ne contient aucun lien Internet que Tarnwick sache lire : un raccourci Internet porte son lien sur une ligne qui commence par « URL= ».</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>The component that writes link files (%1) could not be started: %2</source>
        <translation>Le composant qui écrit les fichiers de liens (%1) n&apos;a pas pu être lancé : %2</translation>
    </message>
    <message>
        <source>URL :</source>
        <translation>URL :</translation>
    </message>
    <message>
        <source>Right click here to change the kind of the Link</source>
        <translation>Cliquez ici avec le bouton droit pour changer le type du lien</translation>
    </message>
    <message>
        <source>Your Link goes here</source>
        <translation>Saisissez votre lien ici</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>E&amp;xport As...</source>
        <translation>E&amp;xporter sous...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Link</source>
        <translation>&amp;Lien</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>&amp;Ouvrir le lien</translation>
    </message>
    <message>
        <source>&amp;Option</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Show &amp;Tips at Startup</source>
        <translation>Afficher les &amp;astuces au démarrage</translation>
    </message>
    <message>
        <source>Show &amp;Startup Wizard</source>
        <translation>Afficher l&apos;assistant de &amp;démarrage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>&amp;About Tarnwick</source>
        <translation>À &amp;propos de Tarnwick</translation>
    </message>
    <message>
        <source>Export As</source>
        <translation>Exporter sous</translation>
    </message>
    <message>
        <source>The link could not be exported to &quot;%1&quot;.</source>
        <translation>Le lien n&apos;a pas pu être exporté vers « %1 ».</translation>
    </message>
    <message>
        <source>The link could not be saved to &quot;%1&quot;.</source>
        <translation>Le lien n&apos;a pas pu être enregistré dans « %1 ».</translation>
    </message>
    <message>
        <source>The help could not be opened.</source>
        <translation>L&apos;aide n&apos;a pas pu être ouverte.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a web location (.webloc), which cannot hold a RealPlayer link.</source>
        <translation>« %1 » est un emplacement web (.webloc), qui ne peut pas contenir de lien RealPlayer.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a desktop link (.desktop), which cannot hold a RealPlayer link.</source>
        <translation>« %1 » est un lien de bureau (.desktop), qui ne peut pas contenir de lien RealPlayer.</translation>
    </message>
    <message>
        <source>Do you want to save the link in another file?</source>
        <translation>Voulez-vous enregistrer le lien dans un autre fichier ?</translation>
    </message>
    <message>
        <source>&amp;Check Link</source>
        <translation>&amp;Vérifier le lien</translation>
    </message>
    <message>
        <source>Chec&amp;k Links...</source>
        <translation>&amp;Vérifier les liens...</translation>
    </message>
    <message>
        <source>&amp;Import Bookmarks...</source>
        <translation>&amp;Importer des marque-pages...</translation>
    </message>
    <message>
        <source>Export Folder as &amp;Bookmarks...</source>
        <translation>Exporter un &amp;dossier en marque-pages...</translation>
    </message>
</context>
<context>
    <name>MovedLinks</name>
    <message>
        <source>The link in the file is no longer the one checked; the file is left as it is.</source>
        <translation>Le lien du fichier n&apos;est plus celui qui a été vérifié ; le fichier reste tel quel.</translation>
    </message>
    <message>
        <source>The file is too large to be a bookmark file.</source>
        <translation>Le fichier est trop grand pour être un fichier de signets.</translation>
    </message>
    <message>
        <source>The file is no longer a bookmark file; it is left as it is.</source>
        <translation>Le fichier n&apos;est plus un fichier de signets ; il reste tel quel.</translation>
    </message>
</context>
<context>
    <name>SafeWrite</name>
    <message>
        <source>No recovery copy of the file could be kept: its folder takes no new files, and there is no recovery folder (neither XDG_STATE_HOME nor a home folder is set)</source>
        <translation>Aucune copie de récupération du fichier n&apos;a pu être conservée : son dossier n&apos;accepte pas de nouveaux fichiers, et il n&apos;y a pas de dossier de récupération (ni XDG_STATE_HOME ni un dossier personnel n&apos;est défini)</translation>
    </message>
    <message>
        <source>No recovery copy of the file could be kept: its folder takes no new files, and none could be made in &quot;%1&quot;</source>
        <translation>Aucune copie de récupération du fichier n&apos;a pu être conservée : son dossier n&apos;accepte pas de nouveaux fichiers, et aucune n&apos;a pu être créée dans « %1 »</translation>
    </message>
</context>
<context>
    <name>SaveQuestion</name>
    <message>
        <source>Your Internet Shortcut haven&apos;t been saved. Do you want to save it now ?</source>
        <translation>Votre raccourci Internet n&apos;a pas été enregistré. Voulez-vous l&apos;enregistrer maintenant ?</translation>
    </message>
</context>
<context>
    <name>StartupFile</name>
    <message>
        <source>Tarnwick cannot open the file &quot;%1&quot;.

%2

Tarnwick starts with a new link instead.</source>
        <translation>Tarnwick ne peut pas ouvrir le fichier « %1 ».

%2

Tarnwick commence plutôt par un nouveau lien.</translation>
    </message>
</context>
<context>
    <name>StartupLink</name>
    <message>
        <source>tarnwick: cannot open the link in &quot;%1&quot;: %2</source>
        <translation>tarnwick: impossible d&apos;ouvrir le lien de « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>SysInfo</name>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Les informations système ne sont pas disponibles pour le moment</translation>
    </message>
</context>
<context>
    <name>WizardRows</name>
    <message>
        <source>Tarnwick logo</source>
        <translation>Logo de Tarnwick</translation>
    </message>
</context>
<context>
    <name>frmHelpCreate</name>
    <message>
        <source>Q : How to Create the Link ?</source>
        <translation>Q : Comment créer le lien ?</translation>
    </message>
    <message>
        <source>Ans : You can Create the Link by :</source>
        <translation>R : Pour créer le lien :</translation>
    </message>
    <message>
        <source>Click &quot;Link&quot; on the Menu Bar, then Select &quot;Create&quot; on the Menu....</source>
        <translation>Cliquez sur « Lien » dans la barre de menus, puis sur « Créer »....</translation>
    </message>
    <message>
        <source>Press CTRL-C to Create the Link...</source>
        <translation>Appuyez sur CTRL-C...</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; on the Menu Bar, then Select &quot;Save&quot; or &quot;Save As&quot; in the Menu...</source>
        <translation>Cliquez sur « Fichier », puis sur « Enregistrer » ou « Enregistrer sous »...</translation>
    </message>
    <message>
        <source>Back to Content</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>frmHelpKind</name>
    <message>
        <source>Q : How to Change the Web Link Kind ?</source>
        <translation>Q : Comment changer le type du lien ?</translation>
    </message>
    <message>
        <source>Ans : You can change the mode by :</source>
        <translation>R : Pour changer le type :</translation>
    </message>
    <message>
        <source>Right Click the &quot;URL : &quot; Label on the left hand-side of the Tarnwick&apos;s Window</source>
        <translation>Clic droit sur l&apos;étiquette « URL : » à gauche de la fenêtre de Tarnwick</translation>
    </message>
    <message>
        <source>Right Click the space in the Tarnwick&apos;s Window</source>
        <translation>Clic droit sur l&apos;espace libre de la fenêtre de Tarnwick</translation>
    </message>
    <message>
        <source>Click the &quot;Link&quot; Menu on the Menu Bar</source>
        <translation>Clic sur le menu « Lien »</translation>
    </message>
    <message>
        <source>Back to the Content</source>
        <translation>Retour au sommaire</translation>
    </message>
</context>
<context>
    <name>frmHelpNew</name>
    <message>
        <source>Q : How to Open a New Link and Save a Link ?</source>
        <translation>Q : Créer et enregistrer un lien ?</translation>
    </message>
    <message>
        <source>Ans : 1. You can open a New Link by :</source>
        <translation>R : 1. Nouveau lien :</translation>
    </message>
    <message>
        <source>Press CTRL-N to Open a New Link</source>
        <translation>Appuyez sur CTRL-N</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; on the Menu Bar, then Select &quot;New&quot; on the Menu</source>
        <translation>Cliquez sur « Fichier » dans la barre de menus, puis sur « Nouveau »</translation>
    </message>
    <message>
        <source>2. You can Save a Link by :</source>
        <translation>2. Enregistrer le lien :</translation>
    </message>
    <message>
        <source>Press CTRL-S to Save the Link</source>
        <translation>Appuyez sur CTRL-S</translation>
    </message>
    <message>
        <source>Click &quot;File&quot; On the Menu Bar, the Select &quot;Save&quot; and &quot;Save As&quot;</source>
        <translation>Menu « Fichier », « Enregistrer (sous) »</translation>
    </message>
    <message>
        <source>Back to Content</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>frmNew</name>
    <message>
        <source>Create New Link Wizard</source>
        <translation>Assistant de nouveau lien</translation>
    </message>
    <message>
        <source>New A ...</source>
        <translation>Nouveau ...</translation>
    </message>
    <message>
        <source>HTTP Link</source>
        <translation>Lien HTTP</translation>
    </message>
    <message>
        <source>Click to Create HTTP Link</source>
        <translation>Cliquez pour créer un lien HTTP</translation>
    </message>
    <message>
        <source>FTP Link</source>
        <translation>Lien FTP</translation>
    </message>
    <message>
        <source>Click to Create FTP Link</source>
        <translation>Cliquez pour créer un lien FTP</translation>
    </message>
    <message>
        <source>RealPlayer Link</source>
        <translation>Lien RealPlayer</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link</source>
        <translation>Cliquez pour créer un lien RealPlayer</translation>
    </message>
    <message>
        <source>Telnet Link</source>
        <translation>Lien Telnet</translation>
    </message>
    <message>
        <source>Click to Create Telnet Link</source>
        <translation>Cliquez pour créer un lien Telnet</translation>
    </message>
    <message>
        <source>Gother Link</source>
        <translation>Lien Gother</translation>
    </message>
    <message>
        <source>Click to Create Gother Link</source>
        <translation>Cliquez pour créer un lien Gother</translation>
    </message>
    <message>
        <source>SSL HTTP Link</source>
        <translation>Lien SSL HTTP</translation>
    </message>
    <message>
        <source>Click to Create SSL HTTP Link</source>
        <translation>Cliquez pour créer un lien SSL HTTP</translation>
    </message>
</context>
<context>
    <name>frmOpening</name>
    <message>
        <source>Starting Tarnwick...</source>
        <translation>Démarrage de Tarnwick...</translation>
    </message>
    <message>
        <source>To Start a New Link</source>
        <translation>Créer un nouveau lien</translation>
    </message>
    <message>
        <source>To Open an Exist Link</source>
        <translation>Ouvrir un lien existant</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
</context>
<context>
    <name>frmRA</name>
    <message>
        <source>RealPlayer Link ( Normal )</source>
        <translation>Lien RealPlayer ( normal )</translation>
    </message>
    <message>
        <source>RealPlayer Link ( with Playing List )</source>
        <translation>Lien RealPlayer ( avec liste de lecture )</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link</source>
        <translation>Cliquez pour créer un lien RealPlayer</translation>
    </message>
    <message>
        <source>Click to Create RealPlayer Link ( with Play List )</source>
        <translation>Cliquez pour créer un lien RealPlayer ( avec liste de lecture )</translation>
    </message>
</context>
<context>
    <name>frmRAList</name>
    <message>
        <source>Tarnwick - RealAudio Link ( with Playing List ) Editor</source>
        <translation>Tarnwick - Éditeur de liens RealAudio ( avec liste de lecture )</translation>
    </message>
    <message>
        <source>RealAudio Link : </source>
        <translation>Lien RealAudio : </translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>&amp;Create</source>
        <translation>&amp;Créer</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Open Link</source>
        <translation>&amp;Ouvrir le lien</translation>
    </message>
    <message>
        <source>Please Fill the Link</source>
        <translation>Veuillez saisir le lien</translation>
    </message>
    <message>
        <source>Do you want to create another Realaudio Link ( with Play List )  ?</source>
        <translation>Voulez-vous créer un autre lien RealAudio ( avec liste de lecture ) ?</translation>
    </message>
    <message>
        <source>Do you want to save the file before closing ?</source>
        <translation>Voulez-vous enregistrer le fichier avant de fermer ?</translation>
    </message>
    <message>
        <source>The play list could not be saved to &quot;%1&quot;.</source>
        <translation>La liste de lecture n&apos;a pas pu être enregistrée dans « %1 ».</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Ligne %1</translation>
    </message>
</context>
<context>
    <name>frmStart</name>
    <message>
        <source>For Windows 95/NT</source>
        <translation>Pour Windows 95/NT</translation>
    </message>
    <message>
        <source>Tarnwick logo</source>
        <translation>Logo de Tarnwick</translation>
    </message>
</context>
<context>
    <name>frmTip</name>
    <message>
        <source>That the %1 file was not found? </source>
        <translation>Que le fichier %1 est introuvable ? </translation>
    </message>
    <message>
        <source>Create a text file named %1 using NotePad with 1 tip per line. Then place it in the same directory as the application. </source>
        <translation>Créez avec un éditeur de texte un fichier nommé %1, avec une astuce par ligne. Placez-le ensuite dans le même dossier que l&apos;application. </translation>
    </message>
    <message>
        <source>Tip of the Day</source>
        <translation>Astuce du jour</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Le saviez-vous...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Next Tip</source>
        <translation>&amp;Suivante</translation>
    </message>
    <message>
        <source>&amp;Show Tips at Startup</source>
        <translation>&amp;Voir au démarrage</translation>
    </message>
</context>
<context>
    <name>twk::help::frmHelp</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Ext</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Welcome to the help of the Tarnwick....</source>
        <translation>Bienvenue dans l&apos;aide de Tarnwick....</translation>
    </message>
    <message>
        <source>How to...</source>
        <translation>Comment...</translation>
    </message>
    <message>
        <source>    Change the Kind of the Link</source>
        <translation>    changer le type du lien</translation>
    </message>
    <message>
        <source>    Create the Link</source>
        <translation>    créer le lien</translation>
    </message>
    <message>
        <source>    Open a New Link and Save a Link</source>
        <translation>    commencer un lien et l&apos;enregistrer</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Rubriques d&apos;aide</translation>
    </message>
</context>
<context>
    <name>twk::help::frmHelpHowTo</name>
    <message>
        <source>    Change the Kind of the Link</source>
        <translation>    changer le type du lien</translation>
    </message>
    <message>
        <source>    Create the Link</source>
        <translation>    créer le lien</translation>
    </message>
    <message>
        <source>    Open a New Link and Save a Link</source>
        <translation>    commencer un lien et l&apos;enregistrer</translation>
    </message>
    <message>
        <source>How to...</source>
        <translation>Comment...</translation>
    </message>
</context>
</TS>
