"""What the end-to-end scripts need to know of each language the program speaks: the locale
that chooses it, the windows' titles (as anchored regular expressions) and the menu keys.

A letter outside ASCII stands as ".*" in a title: xdotool's search, which runs first, does not
take such a letter (two bytes of UTF-8) as one character.
"""

LANGUAGES = {
    "en": {
        "env": {},
        "tip": r"Tip of the Day",
        "opening": r"Starting Tarnwick\.\.\.",
        "wizard": r"Create New Link Wizard",
        "editor": r"Tarnwick - RealAudio Link \( with Playing List \) Editor",
        "export": r"Export As",
        "about": r"About Tarnwick \.\.\.",
        "help": r"Tarnwick Help",
        "file_menu": "alt+f",
        "help_menu": "alt+h",
        "about_item": "a",
    },
    "de": {
        "env": {"LANG": "de_DE.UTF-8"},
        "tip": r"Tipp des Tages",
        "opening": r"Tarnwick startet\.\.\.",
        "wizard": r"Assistent f.*r neue Links",
        "editor": r"Tarnwick - Editor f.*r RealAudio-Links \( mit Wiedergabeliste \)",
        "export": r"Exportieren als",
        "about": r".*ber Tarnwick \.\.\.",
        "help": r"Tarnwick-Hilfe",
        "file_menu": "alt+d",
        "help_menu": "alt+h",
        "about_item": "b",
    },
    "fr": {
        "env": {"LANG": "fr_FR.UTF-8"},
        "tip": r"Astuce du jour",
        "opening": r"D.*marrage de Tarnwick\.\.\.",
        "wizard": r"Assistant de nouveau lien",
        "editor": r"Tarnwick - .*diteur de liens RealAudio \( avec liste de lecture \)",
        "export": r"Exporter sous",
        "about": r".* propos de Tarnwick \.\.\.",
        "help": r"Aide de Tarnwick",
        "file_menu": "alt+f",
        "help_menu": "alt+a",
        "about_item": "p",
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
