"""What the end-to-end scripts need to know of each language the program speaks: the locale
that chooses it, the titles of the dialogs Qt draws for the program (anchored regular
expressions) and the menu keys. The program's own windows' titles are the window table's (windowtable.title).

A letter outside ASCII stands as ".*" in a title: xdotool's search, which runs first, does not
take such a letter (two bytes of UTF-8) as one character.
"""

LANGUAGES = {
    "en": {
        "env": {},
        "export": r"Export As",
        "import_bookmarks": r"Import Bookmarks",
        "export_bookmarks": r"Export Folder as Bookmarks",
        "choose_folder": r"Choose the Folder .*",
        "import_item": "i",
        "export_bookmarks_item": "b",
        "file_menu": "alt+f",
        "help_menu": "alt+h",
        "about_item": "a",
        "check_links_item": "k",
        "check_folder": r"Choose the Folder to Check",
    },
    "de": {
        "env": {"LANG": "de_DE.UTF-8"},
        "export": r"Exportieren als",
        "import_bookmarks": r"Lesezeichen importieren",
        "export_bookmarks": r"Ordner als Lesezeichen exportieren",
        "choose_folder": r".*Ordner .*",
        "import_item": "i",
        "export_bookmarks_item": "l",
        "file_menu": "alt+d",
        "help_menu": "alt+h",
        "about_item": "b",
        "check_links_item": "p",
        "check_folder": r"Zu pr.*fenden Ordner w.*hlen",
    },
    "fr": {
        "env": {"LANG": "fr_FR.UTF-8"},
        "export": r"Exporter sous",
        "import_bookmarks": r"Importer des marque-pages",
        "export_bookmarks": r"Exporter un dossier en marque-pages",
        "choose_folder": r"Choisir le dossier .*",
        "import_item": "i",
        "export_bookmarks_item": "d",
        "file_menu": "alt+f",
        "help_menu": "alt+a",
        "about_item": "p",
        "check_links_item": "v",
        "check_folder": r"Choisir le dossier .* v.*rifier",
    },
}

# The variables that choose a language, in the order they count; a run in one language clears
# the others so that the caller's own locale cannot win.
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def environment(language):
    """The environment changes that run the program in `language` (None: remove)."""
    wanted = LANGUAGES[language]["env"]
    if not wanted:
        return {}
    return {name: wanted.get(name) for name in LOCALE_VARIABLES}
