<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Unknown option &apos;%1&apos;; did you mean --%2?</source>
        <translation>Unbekannte Option &apos;%1&apos;; meinten Sie --%2?</translation>
    </message>
    <message>
        <source>--%1 goes with --require.</source>
        <translation>--%1 gehört zu --require.</translation>
    </message>
    <message>
        <source>With --require: print the verdict as JUnit XML, a test case per requirement.</source>
        <translation>Mit --require: das Urteil als JUnit-XML ausgeben, einen Testfall je Anforderung.</translation>
    </message>
    <message>
        <source>With --require: print the verdict as GitHub Actions annotations (::error lines).</source>
        <translation>Mit --require: das Urteil als GitHub-Actions-Annotationen ausgeben (::error-Zeilen).</translation>
    </message>
    <message>
        <source>Compare the facts in &lt;file&gt; (as --json writes them; - reads standard input) with those of a second file named after it, or with this machine&apos;s, and print the differences (with --json as JSON); how the facts were taken is shown apart and is no difference. Exit status: 0 when they offer the same, 1 when they differ, 2 on trouble.</source>
        <translation>Die Angaben in &lt;file&gt; (wie --json sie schreibt; - liest die Standardeingabe) mit denen einer danach genannten zweiten Datei oder mit denen dieses Rechners vergleichen und die Unterschiede ausgeben (mit --json als JSON); wie die Angaben erhoben wurden, steht getrennt und ist kein Unterschied. Rückgabewert: 0, wenn sie dasselbe bieten, 1, wenn sie sich unterscheiden, 2 bei Problemen.</translation>
    </message>
    <message>
        <source>Check that this machine offers at least what the baseline &lt;file&gt; names (extensions, limits, versions, accelerated) and print each shortfall, or one line of what was checked (with --json the verdict as JSON; with --metrics the facts and the verdict as Prometheus series). Exit status: 0 when it does, 1 when it falls short, 2 on trouble.</source>
        <translation>Prüfen, ob dieser Rechner mindestens bietet, was die Baseline &lt;file&gt; nennt (Extensions, Grenzwerte, Versionen, accelerated), und jeden Mangel ausgeben oder eine Zeile mit dem, was geprüft wurde (mit --json das Urteil als JSON; mit --metrics die Angaben und das Urteil als Prometheus-Reihen). Rückgabewert: 0, wenn ja, 1 bei einem Mangel, 2 bei Problemen.</translation>
    </message>
    <message>
        <source>Print the baseline that &lt;file&gt; and every file named after it meet, as JSON that --require reads.</source>
        <translation>Die Baseline ausgeben, die &lt;file&gt; und jede danach genannte Datei erfüllen, als JSON, das --require liest.</translation>
    </message>
    <message>
        <source>Give one of --compare, --require and --common, once.</source>
        <translation>Geben Sie eine der Optionen --compare, --require und --common an, einmal.</translation>
    </message>
    <message>
        <source>%1 cannot be used with %2.</source>
        <translation>%1 kann nicht zusammen mit %2 verwendet werden.</translation>
    </message>
    <message>
        <source>Standard input (-) can be read once only.</source>
        <translation>Die Standardeingabe (-) kann nur einmal gelesen werden.</translation>
    </message>
    <message>
        <source>--platform chooses where this machine&apos;s facts are taken; %1 reads files alone.</source>
        <translation>--platform wählt, wo die Angaben dieses Rechners geholt werden; %1 liest nur Dateien.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Print the three pages as UTF-8 text (the extension list complete, one name a line), then device, driver, profiles and limits, and exit.</source>
        <translation>Die drei Seiten als UTF-8-Text ausgeben (die Liste der Extensions vollständig, ein Name je Zeile), danach Gerät, Treiber, Profile und Grenzwerte, und beenden.</translation>
    </message>
    <message>
        <source>Print the same facts as one JSON object and exit.</source>
        <translation>Dieselben Angaben als ein JSON-Objekt ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Open the window on &lt;page&gt;: version, buffer or misc.</source>
        <translation>Das Fenster mit der Seite &lt;page&gt; öffnen: version, buffer oder misc.</translation>
    </message>
    <message>
        <source>Shows what this machine&apos;s OpenGL implementation offers: its version strings, the bit depths of the framebuffer it grants and some of its limits. Without options it opens the window; without a display, --dump and --json take the facts through EGL.

Exit status: 0 on success, 1 when the window finds no display or no OpenGL context can be had, 2 for wrong use.</source>
        <translation>Zeigt, was die OpenGL-Implementierung dieses Rechners bietet: ihre Versionsangaben, die Bittiefen des Framebuffers, den sie gewährt, und einige ihrer Grenzen. Ohne Optionen öffnet es das Fenster; ohne Display holen --dump und --json die Angaben über EGL.

Rückgabewert: 0 bei Erfolg, 1, wenn das Fenster kein Display findet oder kein OpenGL-Kontext zu haben ist, 2 bei falschem Aufruf.</translation>
    </message>
    <message>
        <source>Open the window, or take the facts, on &lt;platform&gt;: xcb or wayland; for --dump, --json, --metrics, --summary, --compare and --require also surfaceless or device (EGL without any display, the default when no display can be reached).</source>
        <translation>Das Fenster auf &lt;platform&gt; öffnen oder die Angaben dort holen: xcb oder wayland; für --dump, --json, --metrics, --summary, --compare und --require auch surfaceless oder device (EGL ganz ohne Display, die Vorgabe, wenn kein Display erreichbar ist).</translation>
    </message>
    <message>
        <source>Unknown platform &apos;%1&apos;; choose xcb, wayland, surfaceless or device.</source>
        <translation>Unbekannte Plattform &apos;%1&apos;; wählen Sie xcb, wayland, surfaceless oder device.</translation>
    </message>
    <message>
        <source>Usage: talmiro [options]</source>
        <translation>Aufruf: talmiro [Optionen]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together.</source>
        <translation>%1 und %2 können nicht zusammen verwendet werden.</translation>
    </message>
    <message>
        <source>--page chooses the window&apos;s page; it cannot be used with %1.</source>
        <translation>--page wählt die Seite des Fensters; es kann nicht mit %1 verwendet werden.</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Print the facts as Prometheus series (the text exposition format that node_exporter&apos;s textfile collector reads) and exit; where no facts can be had, talmiro_collection_success 0 says so.</source>
        <translation>Die Angaben als Prometheus-Reihen ausgeben (im Textformat, das der Textfile-Collector von node_exporter liest) und beenden; wo keine Angaben zu haben sind, sagt das talmiro_collection_success 0.</translation>
    </message>
    <message>
        <source>Print one screen of the facts (platform, device, driver, profiles, extension counts, the first limits; with --json as JSON) and exit.</source>
        <translation>Eine Bildschirmseite der Angaben ausgeben (Plattform, Gerät, Treiber, Profile, Zahl der Erweiterungen, die wichtigsten Grenzwerte; mit --json als JSON) und beenden.</translation>
    </message>
    <message>
        <source>Unknown page &apos;%1&apos;; choose version, buffer or misc.</source>
        <translation>Unbekannte Seite &apos;%1&apos;; wählen Sie version, buffer oder misc.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Nach &apos;%1&apos; fehlt der Wert.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unerwarteter Wert nach &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 takes the file right after it, and &apos;%2&apos; is an option: write the file first (talmiro %1 FILE %2), or a file of that name as ./%2.</source>
        <translation>%1 nimmt die Datei direkt danach, und &apos;%2&apos; ist eine Option: schreiben Sie zuerst die Datei (talmiro %1 DATEI %2) oder eine Datei dieses Namens als ./%2.</translation>
    </message>
    <message>
        <source>The window needs a display; --platform %1 takes the facts for %2.</source>
        <translation>Das Fenster braucht ein Display; --platform %1 holt die Fakten für %2.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;; to choose the X display, set DISPLAY (%2).</source>
        <translation>Unbekannte Option &apos;%1&apos;; um das X-Display zu wählen, setzen Sie DISPLAY (%2).</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;; long options take two dashes: --%2.</source>
        <translation>Unbekannte Option &apos;%1&apos;; lange Optionen haben zwei Bindestriche: --%2.</translation>
    </message>
    <message>
        <source>Write the output to &lt;file&gt; instead of standard output, whole or not at all: into a new file beside it that replaces it once written, with mode 0644. A run that writes no output leaves the file as it was; - is standard output.</source>
        <translation>Die Ausgabe in &lt;file&gt; statt auf die Standardausgabe schreiben, ganz oder gar nicht: in eine neue Datei daneben, die sie ersetzt, sobald sie geschrieben ist, mit den Rechten 0644. Ein Lauf, der keine Ausgabe schreibt, lässt die Datei, wie sie war; - ist die Standardausgabe.</translation>
    </message>
    <message>
        <source>--output takes what %1 write; the window writes nothing.</source>
        <translation>--output nimmt auf, was %1 schreiben; das Fenster schreibt nichts.</translation>
    </message>
    <message>
        <source>Give --output once.</source>
        <translation>Geben Sie --output nur einmal an.</translation>
    </message>
    <message>
        <source>--output needs the name of a file (- for standard output).</source>
        <translation>--output braucht den Namen einer Datei (- für die Standardausgabe).</translation>
    </message>
</context>
<context>
    <name>Modules</name>
    <message>
        <source>the program cannot find its own file (/proc/self/exe): %1</source>
        <translation>das Programm findet seine eigene Datei nicht (/proc/self/exe): %1</translation>
    </message>
    <message>
        <source>the module %1 cannot be loaded: %2</source>
        <translation>das Modul %1 kann nicht geladen werden: %2</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 See &apos;talmiro --help&apos;.</source>
        <translation>%1 Siehe &apos;talmiro --help&apos;.</translation>
    </message>
    <message>
        <source>the Qt platform &apos;%1&apos; cannot start here (%2); the platforms installed: %3</source>
        <translation>die Qt-Plattform &apos;%1&apos; kann hier nicht starten (%2); installierte Plattformen: %3</translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <translation>%1, und %2</translation>
    </message>
    <message>
        <source>%1; the facts come through EGL without a display (%2)</source>
        <translation>%1; die Daten kommen über EGL ohne Display (%2)</translation>
    </message>
    <message>
        <source>the window needs Qt&apos;s platform xcb or wayland; &apos;%1&apos; shows no window on a display</source>
        <translation>das Fenster braucht Qts Plattform xcb oder wayland; &apos;%1&apos; zeigt kein Fenster auf einem Display</translation>
    </message>
    <message>
        <source>the screen&apos;s scale %1 (%2) is not a positive number; choose a scale such as 1 or 2</source>
        <translation>die Skalierung %1 des Bildschirms (%2) ist keine positive Zahl; wählen Sie eine Skalierung wie 1 oder 2</translation>
    </message>
    <message>
        <source>the screen&apos;s scale %1 (%2) gives a screen of %3 x %4 pixels, where no window can be drawn; choose a scale such as 1 or 2</source>
        <translation>die Skalierung %1 des Bildschirms (%2) ergibt einen Bildschirm von %3 x %4 Pixeln, auf dem kein Fenster gezeichnet werden kann; wählen Sie eine Skalierung wie 1 oder 2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Qt ends the program: %1</source>
        <translation>Qt beendet das Programm: %1</translation>
    </message>
    <message>
        <source>at most %1 files may be open at once here (ulimit -n); the display and the GL driver need %2</source>
        <translation>hier dürfen höchstens %1 Dateien zugleich offen sein (ulimit -n); Display und GL-Treiber brauchen %2</translation>
    </message>
    <message>
        <source>too little memory to show the window</source>
        <translation>zu wenig Speicher, um das Fenster zu zeigen</translation>
    </message>
    <message>
        <source>the address space is limited to %1 KiB here (ulimit -v); the window needs at least %2 KiB</source>
        <translation>der Adressraum ist hier auf %1 KiB begrenzt (ulimit -v); das Fenster braucht mindestens %2 KiB</translation>
    </message>
    <message>
        <source>the stack is limited to %1 KiB here (ulimit -s); the window needs at least %2 KiB</source>
        <translation>der Stapel ist hier auf %1 KiB begrenzt (ulimit -s); das Fenster braucht mindestens %2 KiB</translation>
    </message>
    <message>
        <source>the screen&apos;s own</source>
        <translation>die des Bildschirms selbst</translation>
    </message>
    <message>
        <source>the connection to the X display %1 broke: the X server ended or dropped the program</source>
        <translation>die Verbindung zum X-Display %1 ist abgebrochen: der X-Server wurde beendet oder hat das Programm getrennt</translation>
    </message>
    <message>
        <source>the connection to the Wayland display %1 broke: the compositor ended or dropped the program</source>
        <translation>die Verbindung zum Wayland-Display %1 ist abgebrochen: der Compositor wurde beendet oder hat das Programm getrennt</translation>
    </message>
    <message>
        <source>the screen&apos;s scale %1 (%2) leaves a screen of %3 x %4 in Qt&apos;s units, too small for the window&apos;s menu bar (%5 high); choose a scale such as 1 or 2</source>
        <translation>die Skalierung %1 des Bildschirms (%2) lässt einen Bildschirm von %3 x %4 in Qts Einheiten, zu klein für die Menüleiste des Fensters (%5 hoch); wählen Sie eine Skalierung wie 1 oder 2</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>the X display %1 refused the connection (%2)</source>
        <translation>das X-Display %1 hat die Verbindung abgelehnt (%2)</translation>
    </message>
    <message>
        <source>cannot open the X display %1</source>
        <translation>kann das X-Display %1 nicht öffnen</translation>
    </message>
    <message>
        <source>(DISPLAY is not set)</source>
        <translation>(DISPLAY ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display %1 (%2)</source>
        <translation>keine Verbindung zum Wayland-Display %1 (%2)</translation>
    </message>
    <message>
        <source>no Qt platform &apos;%1&apos; is installed</source>
        <translation>keine Qt-Plattform &apos;%1&apos; ist installiert</translation>
    </message>
    <message>
        <source>its authorisation is the likely cause: XAUTHORITY (%1) must name the file with the display&apos;s cookie</source>
        <translation>wahrscheinlich liegt es an der Berechtigung: XAUTHORITY (%1) muss die Datei mit dem Cookie des Displays nennen</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>now %1</source>
        <translation>jetzt %1</translation>
    </message>
    <message>
        <source>the platforms installed: %1</source>
        <translation>installierte Plattformen: %1</translation>
    </message>
    <message>
        <source>without a desktop, run it as: %1</source>
        <translation>ohne Desktop starten Sie es so: %1</translation>
    </message>
    <message>
        <source>no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>kein Display gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)</translation>
    </message>
    <message>
        <source>the X display %1 is reachable: run it as: %2</source>
        <translation>das X-Display %1 ist erreichbar: starten Sie es so: %2</translation>
    </message>
    <message>
        <source>the X display %1 is reachable: run it as: %2, or without any display as: %3</source>
        <translation>das X-Display %1 ist erreichbar: starten Sie es so: %2, oder ohne Display so: %3</translation>
    </message>
    <message>
        <source>%1; Qt&apos;s platform %2 is taken instead</source>
        <translation>%1; stattdessen wird Qts Plattform %2 genommen</translation>
    </message>
    <message>
        <source>the X display %1 takes connections but does not answer within %2 seconds: its X server is stopped, hung or not an X server</source>
        <translation>das X-Display %1 nimmt Verbindungen an, antwortet aber nicht binnen %2 Sekunden: sein X-Server ist angehalten, hängt oder ist kein X-Server</translation>
    </message>
    <message>
        <source>the X display %1 does not answer as an X server does</source>
        <translation>das X-Display %1 antwortet nicht, wie ein X-Server antwortet</translation>
    </message>
    <message>
        <source>the Wayland display %1 takes connections but does not answer within %2 seconds: its compositor is stopped, hung or not a Wayland compositor</source>
        <translation>das Wayland-Display %1 nimmt Verbindungen an, antwortet aber nicht binnen %2 Sekunden: sein Compositor ist angehalten, hängt oder ist kein Wayland-Compositor</translation>
    </message>
    <message>
        <source>the Wayland display %1 broke the connection (%2): it is no Wayland compositor, or one that refuses the program</source>
        <translation>das Wayland-Display %1 hat die Verbindung abgebrochen (%2): es ist kein Wayland-Compositor oder einer, der das Programm abweist</translation>
    </message>
</context>
<context>
    <name>OpenGL</name>
    <message>
        <source>The OpenGL context gives no facts: it renders indirectly through the X server (LIBGL_ALWAYS_INDIRECT is set), and the server's context answers no OpenGL version</source>
        <translation>Der OpenGL-Kontext liefert keine Daten: Er rendert indirekt über den X-Server (LIBGL_ALWAYS_INDIRECT ist gesetzt), und dessen Kontext nennt keine OpenGL-Version</translation>
    </message>
    <message>
        <source>The OpenGL context gives no facts: it renders indirectly through the X server, and the server's context answers no OpenGL version</source>
        <translation>Der OpenGL-Kontext liefert keine Daten: Er rendert indirekt über den X-Server, und dessen Kontext nennt keine OpenGL-Version</translation>
    </message>
    <message>
        <source>The OpenGL context gives no facts: it answers no OpenGL version</source>
        <translation>Der OpenGL-Kontext liefert keine Daten: Er nennt keine OpenGL-Version</translation>
    </message>
    <message>
        <source>Cannot create an OpenGL rendering context: %1</source>
        <translation>Es kann kein OpenGL-Rendering-Kontext erzeugt werden: %1</translation>
    </message>
    <message>
        <source>the platform gave no reason</source>
        <translation>die Plattform nannte keinen Grund</translation>
    </message>
    <message>
        <source>QOpenGLContext::makeCurrent failed: the rendering context cannot be made current on the window</source>
        <translation>QOpenGLContext::makeCurrent ist fehlgeschlagen: der Rendering-Kontext kann im Fenster nicht aktuell gemacht werden</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the platform offers OpenGL ES here, not desktop OpenGL</source>
        <translation>die Plattform bietet hier OpenGL ES, kein Desktop-OpenGL</translation>
    </message>
    <message>
        <source>the X server offers no GLX configuration for an RGBA window</source>
        <translation>der X-Server bietet keine GLX-Konfiguration für ein RGBA-Fenster</translation>
    </message>
    <message>
        <source>GLX gives no X visual for its window configuration</source>
        <translation>GLX liefert kein X-Visual für seine Fensterkonfiguration</translation>
    </message>
    <message>
        <source>GLX gives no context for the window's configuration</source>
        <translation>GLX liefert keinen Kontext für die Konfiguration des Fensters</translation>
    </message>
    <message>
        <source>glXMakeCurrent failed: the rendering context cannot be made current on the window</source>
        <translation>glXMakeCurrent ist fehlgeschlagen: der Rendering-Kontext kann im Fenster nicht aktuell gemacht werden</translation>
    </message>
    <message>
        <source>the driver that GALLIUM_DRIVER=%1 names could not be loaded; unset GALLIUM_DRIVER to let Mesa choose one that works here</source>
        <translation>der Treiber, den GALLIUM_DRIVER=%1 nennt, kann nicht geladen werden; entfernen Sie GALLIUM_DRIVER, damit Mesa einen wählt, der hier funktioniert</translation>
    </message>
    <message>
        <source>the X screen has %1 bits per pixel, too few for OpenGL; start the X server with 24 (as xvfb-run -a -s &apos;-screen 0 1280x1024x24&apos; talmiro does), or take the facts without a display: talmiro --dump --platform surfaceless</source>
        <translation>der X-Bildschirm hat %1 Bit je Pixel, zu wenige für OpenGL; starten Sie den X-Server mit 24 (wie xvfb-run -a -s &apos;-screen 0 1280x1024x24&apos; talmiro es tut), oder erheben Sie die Daten ohne Display: talmiro --dump --platform surfaceless</translation>
    </message>
</context>
<context>
    <name>GlyphRaster</name>
    <message>
        <source>Invalid font name: %1</source>
        <translation>Ungültiger Schriftname: %1</translation>
    </message>
    <message>
        <source>No font found for %1: install one, for example the Arial-compatible Liberation Sans (Debian package fonts-liberation)</source>
        <translation>Keine Schrift für %1 gefunden: installieren Sie eine, zum Beispiel die zu Arial kompatible Liberation Sans (Debian-Paket fonts-liberation)</translation>
    </message>
    <message>
        <source>Cannot open font %1</source>
        <translation>Die Schrift %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot scale %1</source>
        <translation>Die Schrift %1 kann nicht skaliert werden</translation>
    </message>
    <message>
        <source>%1 (FreeType error %2)</source>
        <translation>%1 (FreeType-Fehler %2)</translation>
    </message>
    <message>
        <source>FreeType cannot start</source>
        <translation>FreeType kann nicht starten</translation>
    </message>
    <message>
        <source>No Unicode map in %1</source>
        <translation>Keine Unicode-Zuordnung in %1</translation>
    </message>
</context>
<context>
    <name>StandardOutput</name>
    <message>
        <source>cannot write the output: %1</source>
        <translation>die Ausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot keep standard output: %1</source>
        <translation>die Standardausgabe kann nicht behalten werden: %1</translation>
    </message>
    <message>
        <source>cannot write the output to %1: %2</source>
        <translation>die Ausgabe kann nicht nach %1 geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>FactsFile</name>
    <message>
        <source>schema_version %1 is newer than talmiro %2 reads (1 or 2); a later talmiro reads it</source>
        <translation>schema_version %1 ist neuer, als talmiro %2 liest (1 oder 2); ein späteres talmiro liest sie</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is %2; expected %3</source>
        <translation>&apos;%1&apos; ist %2; erwartet wird %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is &quot;%2&quot;, which holds no version number like 4.5</source>
        <translation>&apos;%1&apos; ist &quot;%2&quot; und enthält keine Versionsnummer wie 4.5</translation>
    </message>
    <message>
        <source>a directory, not a file</source>
        <translation>ein Verzeichnis, keine Datei</translation>
    </message>
    <message>
        <source>a number or an array of numbers</source>
        <translation>eine Zahl oder ein Array von Zahlen</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>a number, true or false</source>
        <translation>eine Zahl, true oder false</translation>
    </message>
    <message>
        <source>a string or null</source>
        <translation>eine Zeichenkette oder null</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>eine Zeichenkette</translation>
    </message>
    <message>
        <source>a string, a number, true, false or null</source>
        <translation>eine Zeichenkette, eine Zahl, true, false oder null</translation>
    </message>
    <message>
        <source>a version string or null</source>
        <translation>eine Versionsangabe oder null</translation>
    </message>
    <message>
        <source>an array of %1 numbers</source>
        <translation>ein Array von %1 Zahlen</translation>
    </message>
    <message>
        <source>an array of extension names</source>
        <translation>ein Array von Extension-Namen</translation>
    </message>
    <message>
        <source>an array of objects</source>
        <translation>ein Array von Objekten</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>ein Array</translation>
    </message>
    <message>
        <source>an object or null</source>
        <translation>ein Objekt oder null</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>cannot be opened (%1)</source>
        <translation>kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>empty; expected a JSON object</source>
        <translation>leer; erwartet wird ein JSON-Objekt</translation>
    </message>
    <message>
        <source>holds bytes that are not UTF-8</source>
        <translation>enthält Bytes, die kein UTF-8 sind</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is given twice (again at line %2, column %3)</source>
        <translation>&apos;%1&apos; steht zweimal da (erneut in Zeile %2, Spalte %3)</translation>
    </message>
    <message>
        <source>holds no JSON object</source>
        <translation>enthält kein JSON-Objekt</translation>
    </message>
    <message>
        <source>larger than 16 MiB; talmiro --json writes some kilobytes</source>
        <translation>größer als 16 MiB; talmiro --json schreibt einige Kilobyte</translation>
    </message>
    <message>
        <source>no schema_version; expected 1 or 2</source>
        <translation>kein schema_version; erwartet wird 1 oder 2</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>holds no facts: talmiro could not collect them on that machine</source>
        <translation>enthält keine Angaben: talmiro konnte sie auf jenem Rechner nicht erheben</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>schema_version %1; expected 1 or 2</source>
        <translation>schema_version %1; erwartet wird 1 oder 2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>the JSON ends before it is complete (a truncated file?)</source>
        <translation>das JSON endet, bevor es vollständig ist (eine abgeschnittene Datei?)</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true oder false</translation>
    </message>
    <message>
        <source>true, false or null</source>
        <translation>true, false oder null</translation>
    </message>
    <message>
        <source>expected a value: a string, a number, an object, an array, true, false or null</source>
        <translation>erwartet wird ein Wert: eine Zeichenkette, eine Zahl, ein Objekt, ein Array, true, false oder null</translation>
    </message>
    <message>
        <source>a key must be a string in double quotes</source>
        <translation>ein Schlüssel muss eine Zeichenkette in doppelten Anführungszeichen sein</translation>
    </message>
    <message>
        <source>single quotes; JSON takes double quotes</source>
        <translation>einfache Anführungszeichen; JSON verlangt doppelte</translation>
    </message>
    <message>
        <source>expected &apos;:&apos; after the key</source>
        <translation>erwartet wird &apos;:&apos; nach dem Schlüssel</translation>
    </message>
    <message>
        <source>expected &apos;,&apos; or &apos;}&apos;</source>
        <translation>erwartet wird &apos;,&apos; oder &apos;}&apos;</translation>
    </message>
    <message>
        <source>expected &apos;,&apos; or &apos;]&apos;</source>
        <translation>erwartet wird &apos;,&apos; oder &apos;]&apos;</translation>
    </message>
    <message>
        <source>a comma with no value after it</source>
        <translation>ein Komma, auf das kein Wert folgt</translation>
    </message>
    <message>
        <source>a number with a leading zero</source>
        <translation>eine Zahl mit führender Null</translation>
    </message>
    <message>
        <source>a hexadecimal number; JSON takes decimal ones</source>
        <translation>eine Hexadezimalzahl; JSON verlangt Dezimalzahlen</translation>
    </message>
    <message>
        <source>an incomplete number</source>
        <translation>eine unvollständige Zahl</translation>
    </message>
    <message>
        <source>a number out of the range of a double</source>
        <translation>eine Zahl außerhalb des Wertebereichs einer Gleitkommazahl (double)</translation>
    </message>
    <message>
        <source>a control character inside a string; JSON takes escapes such as \n</source>
        <translation>ein Steuerzeichen in einer Zeichenkette; JSON verlangt Escape-Sequenzen wie \n</translation>
    </message>
    <message>
        <source>an escape that JSON does not know</source>
        <translation>eine Escape-Sequenz, die JSON nicht kennt</translation>
    </message>
    <message>
        <source>more text after the end of the JSON</source>
        <translation>weiterer Text nach dem Ende des JSON</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>not JSON at line %1, column %2: %3</source>
        <translation>kein JSON in Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds the key &quot;%2&quot;; no key of the facts has a dot</source>
        <translation>&apos;%1&apos; enthält den Schlüssel &quot;%2&quot;; kein Schlüssel der Fakten enthält einen Punkt</translation>
    </message>
    <message>
        <source>too little memory to read it</source>
        <translation>zu wenig Speicher, um sie zu lesen</translation>
    </message>
</context>
<context>
    <name>MachineComparison</name>
    <message>
        <source>Framebuffer configurations:</source>
        <translation>Framebuffer-Konfigurationen:</translation>
    </message>
    <message>
        <source>1 configuration table</source>
        <translation>1 Konfigurationstabelle</translation>
    </message>
    <message>
        <source>%1 configuration tables</source>
        <translation>%1 Konfigurationstabellen</translation>
    </message>
    <message>
        <source>%1: A %2 configurations, %3 of them not in B; B %4 configurations, %5 of them not in A</source>
        <translation>%1: A %2 Konfigurationen, davon %3 nicht in B; B %4 Konfigurationen, davon %5 nicht in A</translation>
    </message>
    <message>
        <source> (better in A)</source>
        <translation> (besser in A)</translation>
    </message>
    <message>
        <source> (better in B)</source>
        <translation> (besser in B)</translation>
    </message>
    <message>
        <source> (higher in A)</source>
        <translation> (höher in A)</translation>
    </message>
    <message>
        <source> (higher in B)</source>
        <translation> (höher in B)</translation>
    </message>
    <message>
        <source> (some values better in A, some in B)</source>
        <translation> (manche Werte besser in A, manche in B)</translation>
    </message>
    <message>
        <source> (which is better is unknown)</source>
        <translation> (welcher besser ist, ist unbekannt)</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs %3 or better</source>
        <translation>%1 ist %2; die Baseline verlangt %3 oder besser</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs %3 or higher</source>
        <translation>%1 ist %2; die Baseline verlangt %3 oder höher</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs at least %3</source>
        <translation>%1 ist %2; die Baseline verlangt mindestens %3</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs at most %3</source>
        <translation>%1 ist %2; die Baseline verlangt höchstens %3</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs exactly %3 (which is better is unknown)</source>
        <translation>%1 ist %2; die Baseline verlangt genau %3 (welcher Wert besser ist, ist unbekannt)</translation>
    </message>
    <message>
        <source>%1 is %2; the baseline needs true</source>
        <translation>%1 ist %2; die Baseline verlangt true</translation>
    </message>
    <message>
        <source>%1 is missing here; the baseline needs %2 %3</source>
        <translation>%1 fehlt hier; die Baseline verlangt %2 %3</translation>
    </message>
    <message>
        <source>%1 is not reported here; the baseline needs %2</source>
        <translation>%1 wird hier nicht angegeben; die Baseline verlangt %2</translation>
    </message>
    <message>
        <source>%1: A %2, B %3</source>
        <translation>%1: A %2, B %3</translation>
    </message>
    <message>
        <source>%1: only in A (%2)</source>
        <translation>%1: nur in A (%2)</translation>
    </message>
    <message>
        <source>%1: only in A</source>
        <translation>%1: nur in A</translation>
    </message>
    <message>
        <source>%1: only in B (%2)</source>
        <translation>%1: nur in B (%2)</translation>
    </message>
    <message>
        <source>%1: only in B</source>
        <translation>%1: nur in B</translation>
    </message>
    <message>
        <source>Device and driver:</source>
        <translation>Gerät und Treiber:</translation>
    </message>
    <message>
        <source>Extensions only in A:</source>
        <translation>Extensions nur in A:</translation>
    </message>
    <message>
        <source>Extensions only in B:</source>
        <translation>Extensions nur in B:</translation>
    </message>
    <message>
        <source>Framebuffer granted:</source>
        <translation>Gewährter Framebuffer:</translation>
    </message>
    <message>
        <source>Limits:</source>
        <translation>Grenzwerte:</translation>
    </message>
    <message>
        <source>Versions:</source>
        <translation>Versionen:</translation>
    </message>
    <message>
        <source>extension %1 is missing</source>
        <translation>Extension %1 fehlt</translation>
    </message>
    <message>
        <source>not reported</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>%1: not told in A</source>
        <translation>%1: in A nicht angegeben</translation>
    </message>
    <message>
        <source>%1: not told in B</source>
        <translation>%1: in B nicht angegeben</translation>
    </message>
    <message>
        <source>%1: A %2, not told in B</source>
        <translation>%1: A %2, in B nicht angegeben</translation>
    </message>
    <message>
        <source>%1: not told in A, B %2</source>
        <translation>%1: in A nicht angegeben, B %2</translation>
    </message>
    <message>
        <source>%1 only in A:</source>
        <translation>%1 nur in A:</translation>
    </message>
    <message>
        <source>%1 only in B:</source>
        <translation>%1 nur in B:</translation>
    </message>
    <message>
        <source>1 device or driver fact</source>
        <translation>1 Geräte- oder Treiberangabe</translation>
    </message>
    <message>
        <source>%1 device or driver facts</source>
        <translation>%1 Geräte- oder Treiberangaben</translation>
    </message>
    <message>
        <source>1 version</source>
        <translation>1 Version</translation>
    </message>
    <message>
        <source>%1 versions</source>
        <translation>%1 Versionen</translation>
    </message>
    <message>
        <source>1 extension</source>
        <translation>1 Extension</translation>
    </message>
    <message>
        <source>%1 extensions</source>
        <translation>%1 Extensions</translation>
    </message>
    <message>
        <source>1 limit</source>
        <translation>1 Grenzwert</translation>
    </message>
    <message>
        <source>%1 limits</source>
        <translation>%1 Grenzwerte</translation>
    </message>
    <message>
        <source>Different: %1</source>
        <translation>Verschieden: %1</translation>
    </message>
    <message>
        <source>Told on one side only (not a difference):</source>
        <translation>Nur auf einer Seite angegeben (kein Unterschied):</translation>
    </message>
    <message>
        <source>How the facts were taken (not a difference):</source>
        <translation>Wie die Angaben erhoben wurden (kein Unterschied):</translation>
    </message>
    <message>
        <source>extension %1 is missing in %2</source>
        <translation>Extension %1 fehlt in %2</translation>
    </message>
    <message>
        <source>extension %1 is missing on every EGL platform</source>
        <translation>Extension %1 fehlt auf jeder EGL-Plattform</translation>
    </message>
    <message>
        <source>shading language version %1 is not offered in %2</source>
        <translation>Shading-Language-Version %1 wird in %2 nicht geboten</translation>
    </message>
    <message>
        <source>no configuration of %1 offers %2</source>
        <translation>keine Konfiguration in %1 bietet %2</translation>
    </message>
    <message>
        <source>%1 cannot be told here (%2); the baseline needs %3</source>
        <translation>%1 lässt sich hier nicht feststellen (%2); die Baseline verlangt %3</translation>
    </message>
    <message>
        <source>%1 cannot be told here (%2); the baseline needs %3 %4</source>
        <translation>%1 lässt sich hier nicht feststellen (%2); die Baseline verlangt %3 %4</translation>
    </message>
</context>
<context>
    <name>HeadlessProbe</name>
    <message>
        <source>%1 failed (%2)</source>
        <translation>%1 ist fehlgeschlagen (%2)</translation>
    </message>
    <message>
        <source>EGL cannot enumerate devices</source>
        <translation>EGL kann die Geräte nicht aufzählen</translation>
    </message>
    <message>
        <source>EGL knows no device</source>
        <translation>EGL kennt kein Gerät</translation>
    </message>
    <message>
        <source>no OpenGL context through EGL (%1)</source>
        <translation>kein OpenGL-Kontext über EGL (%1)</translation>
    </message>
    <message>
        <source>EGL has no surfaceless platform</source>
        <translation>EGL hat keine Surfaceless-Plattform</translation>
    </message>
    <message>
        <source>EGL has no device platform</source>
        <translation>EGL hat keine Device-Plattform</translation>
    </message>
    <message>
        <source>no configuration for desktop OpenGL on a pbuffer</source>
        <translation>keine Konfiguration für Desktop-OpenGL auf einem Pbuffer</translation>
    </message>
</context>
<context>
    <name>CodePage</name>
    <message>
        <source>iconv cannot convert from %1 to %2</source>
        <translation>iconv kann nicht von %1 nach %2 umwandeln</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>the screen&apos;s scale %1 gives no sensible glyph size; the text is drawn at scale 1</source>
        <translation>die Skalierung %1 des Bildschirms ergibt keine sinnvolle Schriftgröße; der Text wird in Skalierung 1 gezeichnet</translation>
    </message>
    <message>
        <source>the window was made %1 x %2 pixels, larger than the screens (%3 x %4): no frame is drawn at that size, and the window is made to fit them again</source>
        <translation>das Fenster wurde auf %1 x %2 Pixel gebracht, größer als die Bildschirme (%3 x %4): in dieser Größe wird kein Bild gezeichnet, und das Fenster wird ihnen wieder angepasst</translation>
    </message>
</context>
<context>
    <name>AcrossMachines</name>
    <message>
        <source>no OpenGL context can be had on this machine; nothing was checked</source>
        <translation>auf diesem Rechner ist kein OpenGL-Kontext zu bekommen; nichts wurde geprüft</translation>
    </message>
    <message>
        <source>%1 cannot be told here: %2</source>
        <translation>%1 lässt sich hier nicht feststellen: %2</translation>
    </message>
    <message>
        <source>this machine</source>
        <translation>dieser Rechner</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is no key that talmiro checks; it is left aside</source>
        <translation>%1: &apos;%2&apos; ist kein Schlüssel, den talmiro prüft; er bleibt unbeachtet</translation>
    </message>
    <message>
        <source>too little memory to weigh the facts</source>
        <translation>zu wenig Speicher, um die Fakten abzuwägen</translation>
    </message>
</context>
<context>
    <name>Requirement</name>
    <message>
        <source>found: %1
needed: %2
</source>
        <translation>gefunden: %1
verlangt: %2
</translation>
    </message>
    <message numerus="yes">
        <source>%n extensions</source>
        <translation>
            <numerusform>%n Extension</numerusform>
            <numerusform>%n Extensions</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n limits</source>
        <translation>
            <numerusform>%n Grenzwert</numerusform>
            <numerusform>%n Grenzwerte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n versions</source>
        <translation>
            <numerusform>%n Version</numerusform>
            <numerusform>%n Versionen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n configurations</source>
        <translation>
            <numerusform>%n Konfiguration</numerusform>
            <numerusform>%n Konfigurationen</numerusform>
        </translation>
    </message>
    <message>
        <source>accelerated rendering</source>
        <translation>Hardwarebeschleunigung</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1 is met on %2 by %3, OpenGL %4: %5 checked</source>
        <translation>%1 ist auf %2 mit %3, OpenGL %4, erfüllt: %5 geprüft</translation>
    </message>
    <message>
        <source>%1: %2 is no key that talmiro %3 knows (it reads schema_version 1 and 2); nothing was checked</source>
        <translation>%1: %2 ist kein Schlüssel, den talmiro %3 kennt (es liest schema_version 1 und 2); nichts wurde geprüft</translation>
    </message>
    <message>
        <source>%1 names nothing to check (no extension, limit, version or accelerated: true); nothing was checked</source>
        <translation>%1 nennt nichts zu Prüfendes (keine Extension, keinen Grenzwert, keine Version und kein accelerated: true); nichts wurde geprüft</translation>
    </message>
</context>
<context>
    <name>Probes</name>
    <message>
        <source>cannot start a process for the probes: %1</source>
        <translation>kein Prozess für die Abfragen startbar: %1</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out</source>
        <translation>der Treiber ist beim Anlegen des Kontexts, von dem die weiteren Abfragen ausgehen, abgestürzt (Signal %1); Gerät, Treiber, Kernprofil und OpenGL ES fehlen</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out</source>
        <translation>der Treiber hat beim Anlegen des Kontexts, von dem die weiteren Abfragen ausgehen, nicht binnen %1 s geantwortet; Gerät, Treiber, Kernprofil und OpenGL ES fehlen</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Anlegen des Kontexts, von dem die weiteren Abfragen ausgehen, mit Status %1 beendet; Gerät, Treiber, Kernprofil und OpenGL ES fehlen</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out</source>
        <translation>der Abfrageprozess hat beim Anlegen des Kontexts, von dem die weiteren Abfragen ausgehen, einen unlesbaren Bericht geschickt; Gerät, Treiber, Kernprofil und OpenGL ES fehlen</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while answering GLX_MESA_query_renderer; the renderer query is left out</source>
        <translation>der Treiber ist beim Beantworten von GLX_MESA_query_renderer abgestürzt (Signal %1); die Renderer-Abfrage fehlt</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s to GLX_MESA_query_renderer; the renderer query is left out</source>
        <translation>der Treiber hat auf GLX_MESA_query_renderer nicht binnen %1 s geantwortet; die Renderer-Abfrage fehlt</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while answering GLX_MESA_query_renderer; the renderer query is left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Beantworten von GLX_MESA_query_renderer mit Status %1 beendet; die Renderer-Abfrage fehlt</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while asking GLX_MESA_query_renderer; the renderer query is left out</source>
        <translation>der Abfrageprozess hat beim Fragen nach GLX_MESA_query_renderer einen unlesbaren Bericht geschickt; die Renderer-Abfrage fehlt</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while listing the EGL devices and their drivers; the devices are left out</source>
        <translation>der Treiber ist beim Aufzählen der EGL-Geräte und ihrer Treiber abgestürzt (Signal %1); die Geräte fehlen</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while listing the EGL devices and their drivers; the devices are left out</source>
        <translation>der Treiber hat beim Aufzählen der EGL-Geräte und ihrer Treiber nicht binnen %1 s geantwortet; die Geräte fehlen</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while listing the EGL devices and their drivers; the devices are left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Aufzählen der EGL-Geräte und ihrer Treiber mit Status %1 beendet; die Geräte fehlen</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while listing the EGL devices and their drivers; the devices are left out</source>
        <translation>der Abfrageprozess hat beim Aufzählen der EGL-Geräte und ihrer Treiber einen unlesbaren Bericht geschickt; die Geräte fehlen</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while creating a core-profile context; the core profile is left out</source>
        <translation>der Treiber ist beim Anlegen eines Kernprofil-Kontexts abgestürzt (Signal %1); das Kernprofil fehlt</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while creating a core-profile context; the core profile is left out</source>
        <translation>der Treiber hat beim Anlegen eines Kernprofil-Kontexts nicht binnen %1 s geantwortet; das Kernprofil fehlt</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while creating a core-profile context; the core profile is left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Anlegen eines Kernprofil-Kontexts mit Status %1 beendet; das Kernprofil fehlt</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while creating a core-profile context; the core profile is left out</source>
        <translation>der Abfrageprozess hat beim Anlegen eines Kernprofil-Kontexts einen unlesbaren Bericht geschickt; das Kernprofil fehlt</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while listing the GLX layer; the GLX layer is left out</source>
        <translation>der Treiber ist beim Auflisten der GLX-Schicht abgestürzt (Signal %1); die GLX-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while listing the GLX layer; the GLX layer is left out</source>
        <translation>der Treiber hat beim Auflisten der GLX-Schicht nicht innerhalb von %1 s geantwortet; die GLX-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while listing the GLX layer; the GLX layer is left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Auflisten der GLX-Schicht mit Status %1 beendet; die GLX-Schicht fehlt</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while listing the GLX layer; the GLX layer is left out</source>
        <translation>der Abfrageprozess hat beim Auflisten der GLX-Schicht einen unlesbaren Bericht geschickt; die GLX-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while asking EGL&apos;s platforms; the EGL layer is left out</source>
        <translation>der Treiber ist beim Abfragen der EGL-Plattformen abgestürzt (Signal %1); die EGL-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while asking EGL&apos;s platforms; the EGL layer is left out</source>
        <translation>der Treiber hat beim Abfragen der EGL-Plattformen nicht innerhalb von %1 s geantwortet; die EGL-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while asking EGL&apos;s platforms; the EGL layer is left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Abfragen der EGL-Plattformen mit Status %1 beendet; die EGL-Schicht fehlt</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while asking EGL&apos;s platforms; the EGL layer is left out</source>
        <translation>der Abfrageprozess hat beim Abfragen der EGL-Plattformen einen unlesbaren Bericht geschickt; die EGL-Schicht fehlt</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while tearing down the compatibility context; its facts are kept</source>
        <translation>der Treiber ist beim Abbau des Kompatibilitätskontexts abgestürzt (Signal %1); seine Fakten bleiben erhalten</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while tearing down the compatibility context; its facts are kept</source>
        <translation>der Treiber hat beim Abbau des Kompatibilitätskontexts nicht binnen %1 s geantwortet; seine Fakten bleiben erhalten</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while tearing down the compatibility context; its facts are kept</source>
        <translation>der Treiber hat den Abfrageprozess beim Abbau des Kompatibilitätskontexts mit Status %1 beendet; seine Fakten bleiben erhalten</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while tearing down the compatibility context; its facts are kept</source>
        <translation>der Abfrageprozess hat beim Abbau des Kompatibilitätskontexts einen unlesbaren Bericht geschickt; seine Fakten bleiben erhalten</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while tearing down the core-profile context; the core profile is kept</source>
        <translation>der Treiber ist beim Abbau des Kernprofil-Kontexts abgestürzt (Signal %1); das Kernprofil bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while tearing down the core-profile context; the core profile is kept</source>
        <translation>der Treiber hat beim Abbau des Kernprofil-Kontexts nicht binnen %1 s geantwortet; das Kernprofil bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while tearing down the core-profile context; the core profile is kept</source>
        <translation>der Treiber hat den Abfrageprozess beim Abbau des Kernprofil-Kontexts mit Status %1 beendet; das Kernprofil bleibt erhalten</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while tearing down the core-profile context; the core profile is kept</source>
        <translation>der Abfrageprozess hat beim Abbau des Kernprofil-Kontexts einen unlesbaren Bericht geschickt; das Kernprofil bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while tearing down the OpenGL ES context; OpenGL ES is kept</source>
        <translation>der Treiber ist beim Abbau des OpenGL-ES-Kontexts abgestürzt (Signal %1); OpenGL ES bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while tearing down the OpenGL ES context; OpenGL ES is kept</source>
        <translation>der Treiber hat beim Abbau des OpenGL-ES-Kontexts nicht binnen %1 s geantwortet; OpenGL ES bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while tearing down the OpenGL ES context; OpenGL ES is kept</source>
        <translation>der Treiber hat den Abfrageprozess beim Abbau des OpenGL-ES-Kontexts mit Status %1 beendet; OpenGL ES bleibt erhalten</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while tearing down the OpenGL ES context; OpenGL ES is kept</source>
        <translation>der Abfrageprozess hat beim Abbau des OpenGL-ES-Kontexts einen unlesbaren Bericht geschickt; OpenGL ES bleibt erhalten</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while creating an OpenGL ES context; OpenGL ES is left out</source>
        <translation>der Treiber ist beim Anlegen eines OpenGL-ES-Kontexts abgestürzt (Signal %1); OpenGL ES fehlt</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while creating an OpenGL ES context; OpenGL ES is left out</source>
        <translation>der Treiber hat beim Anlegen eines OpenGL-ES-Kontexts nicht binnen %1 s geantwortet; OpenGL ES fehlt</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while creating an OpenGL ES context; OpenGL ES is left out</source>
        <translation>der Treiber hat den Abfrageprozess beim Anlegen eines OpenGL-ES-Kontexts mit Status %1 beendet; OpenGL ES fehlt</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while creating an OpenGL ES context; OpenGL ES is left out</source>
        <translation>der Abfrageprozess hat beim Anlegen eines OpenGL-ES-Kontexts einen unlesbaren Bericht geschickt; OpenGL ES fehlt</translation>
    </message>
    <message>
        <source>the driver crashed (signal %1) while creating the compatibility context that every page needs; no facts can be told</source>
        <translation>der Treiber ist beim Anlegen des Kompatibilitätskontexts, den jede Seite braucht, abgestürzt (Signal %1); es können keine Fakten genannt werden</translation>
    </message>
    <message>
        <source>the driver did not answer within %1 s while creating the compatibility context that every page needs; no facts can be told</source>
        <translation>der Treiber hat beim Anlegen des Kompatibilitätskontexts, den jede Seite braucht, nicht binnen %1 s geantwortet; es können keine Fakten genannt werden</translation>
    </message>
    <message>
        <source>the driver ended the probe with status %1 while creating the compatibility context that every page needs; no facts can be told</source>
        <translation>der Treiber hat den Abfrageprozess beim Anlegen des Kompatibilitätskontexts, den jede Seite braucht, mit Status %1 beendet; es können keine Fakten genannt werden</translation>
    </message>
    <message>
        <source>the probe process sent a garbled report while creating the compatibility context that every page needs; no facts can be told</source>
        <translation>der Abfrageprozess hat beim Anlegen des Kompatibilitätskontexts, den jede Seite braucht, einen unlesbaren Bericht geschickt; es können keine Fakten genannt werden</translation>
    </message>
    <message>
        <source>the process supervising the probes %1; the probes that had not answered are left out</source>
        <translation>der Prozess, der die Abfragen überwacht, %1; die Abfragen, die noch nicht geantwortet hatten, fehlen</translation>
    </message>
    <message>
        <source>the process supervising the probes %1 before the compatibility context that every page needs answered; no facts can be told</source>
        <translation>der Prozess, der die Abfragen überwacht, %1, bevor der Kompatibilitätskontext, den jede Seite braucht, geantwortet hat; es können keine Fakten genannt werden</translation>
    </message>
    <message>
        <source>was stopped (signal %1)</source>
        <translation>wurde angehalten (Signal %1)</translation>
    </message>
    <message>
        <source>did not answer within %1 s</source>
        <translation>hat nicht binnen %1 s geantwortet</translation>
    </message>
    <message>
        <source>sent a garbled report</source>
        <translation>hat einen unlesbaren Bericht geschickt</translation>
    </message>
    <message>
        <source>was ended by signal %1</source>
        <translation>wurde durch Signal %1 beendet</translation>
    </message>
    <message>
        <source>ended with status %1</source>
        <translation>hat sich mit Status %1 beendet</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Probe failed:</source>
        <translation>Abfrage fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Program version:</source>
        <translation>Programmversion:</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Rechner:</translation>
    </message>
    <message>
        <source>Time (UTC):</source>
        <translation>Zeit (UTC):</translation>
    </message>
    <message>
        <source>Context flags:</source>
        <translation>Kontext-Flags:</translation>
    </message>
    <message>
        <source>Profile mask:</source>
        <translation>Profilmaske:</translation>
    </message>
    <message>
        <source>Shading language version:</source>
        <translation>Shading-Language-Version:</translation>
    </message>
    <message>
        <source>Extensions:</source>
        <translation>Erweiterungen:</translation>
    </message>
    <message>
        <source>DRM render node:</source>
        <translation>DRM-Render-Knoten:</translation>
    </message>
    <message>
        <source>Unified memory:</source>
        <translation>Gemeinsamer Speicher:</translation>
    </message>
    <message>
        <source>Device ID:</source>
        <translation>Geräte-ID:</translation>
    </message>
    <message>
        <source>Hardware-accelerated:</source>
        <translation>Hardwarebeschleunigt:</translation>
    </message>
    <message>
        <source>Vendor ID:</source>
        <translation>Hersteller-ID:</translation>
    </message>
    <message>
        <source>Software device:</source>
        <translation>Software-Gerät:</translation>
    </message>
    <message>
        <source>Driver:</source>
        <translation>Treiber:</translation>
    </message>
    <message>
        <source>Driver version:</source>
        <translation>Treiberversion:</translation>
    </message>
    <message>
        <source>Video memory (MB):</source>
        <translation>Videospeicher (MB):</translation>
    </message>
    <message>
        <source>Video memory is system memory:</source>
        <translation>Videospeicher ist Systemspeicher:</translation>
    </message>
    <message>
        <source>Memory as this run found it</source>
        <translation>Speicher, wie dieser Lauf ihn vorfand</translation>
    </message>
    <message>
        <source>Dedicated video memory (KiB):</source>
        <translation>Eigener Videospeicher (KiB):</translation>
    </message>
    <message>
        <source>Total available memory (KiB):</source>
        <translation>Insgesamt verfügbarer Speicher (KiB):</translation>
    </message>
    <message>
        <source>Available video memory now (KiB):</source>
        <translation>Jetzt verfügbarer Videospeicher (KiB):</translation>
    </message>
    <message>
        <source>Evictions:</source>
        <translation>Auslagerungen:</translation>
    </message>
    <message>
        <source>Evicted memory (KiB):</source>
        <translation>Ausgelagerter Speicher (KiB):</translation>
    </message>
    <message>
        <source>Free VBO memory (KiB):</source>
        <translation>Freier VBO-Speicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free VBO block (KiB):</source>
        <translation>Größter freier VBO-Block (KiB):</translation>
    </message>
    <message>
        <source>Free auxiliary VBO memory (KiB):</source>
        <translation>Freier VBO-Hilfsspeicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free auxiliary VBO block (KiB):</source>
        <translation>Größter freier VBO-Hilfsspeicherblock (KiB):</translation>
    </message>
    <message>
        <source>Free texture memory (KiB):</source>
        <translation>Freier Textur-Speicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free texture block (KiB):</source>
        <translation>Größter freier Textur-Block (KiB):</translation>
    </message>
    <message>
        <source>Free auxiliary texture memory (KiB):</source>
        <translation>Freier Textur-Hilfsspeicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free auxiliary texture block (KiB):</source>
        <translation>Größter freier Textur-Hilfsspeicherblock (KiB):</translation>
    </message>
    <message>
        <source>Free renderbuffer memory (KiB):</source>
        <translation>Freier Renderbuffer-Speicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free renderbuffer block (KiB):</source>
        <translation>Größter freier Renderbuffer-Block (KiB):</translation>
    </message>
    <message>
        <source>Free auxiliary renderbuffer memory (KiB):</source>
        <translation>Freier Renderbuffer-Hilfsspeicher (KiB):</translation>
    </message>
    <message>
        <source>Largest free auxiliary renderbuffer block (KiB):</source>
        <translation>Größter freier Renderbuffer-Hilfsspeicherblock (KiB):</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Preferred profile:</source>
        <translation>Bevorzugtes Profil:</translation>
    </message>
    <message>
        <source>Highest core profile version:</source>
        <translation>Höchste Version Kernprofil:</translation>
    </message>
    <message>
        <source>Highest compatibility profile version:</source>
        <translation>Höchste Version Kompatibilitätsprofil:</translation>
    </message>
    <message>
        <source>Highest OpenGL ES 1 version:</source>
        <translation>Höchste Version OpenGL ES 1:</translation>
    </message>
    <message>
        <source>Highest OpenGL ES 2/3 version:</source>
        <translation>Höchste Version OpenGL ES 2/3:</translation>
    </message>
    <message>
        <source>Device and driver</source>
        <translation>Gerät und Treiber</translation>
    </message>
    <message>
        <source>Renderer query (GLX_MESA_query_renderer)</source>
        <translation>Renderer-Abfrage (GLX_MESA_query_renderer)</translation>
    </message>
    <message>
        <source>EGL devices</source>
        <translation>EGL-Geräte</translation>
    </message>
    <message>
        <source>Compatibility profile</source>
        <translation>Kompatibilitätsprofil</translation>
    </message>
    <message>
        <source>Core profile</source>
        <translation>Kernprofil</translation>
    </message>
    <message>
        <source>Limits of the compatibility profile</source>
        <translation>Grenzwerte Kompatibilitätsprofil</translation>
    </message>
    <message>
        <source>Limits of the core profile</source>
        <translation>Grenzwerte Kernprofil</translation>
    </message>
    <message>
        <source>Limits of OpenGL ES</source>
        <translation>Grenzwerte OpenGL ES</translation>
    </message>
    <message>
        <source>Collected</source>
        <translation>Erhoben</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>Software: %1, DRM render node: %2, driver: %3, in use: %4</source>
        <translation>Software: %1, DRM-Render-Knoten: %2, Treiber: %3, verwendet: %4</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Geräte:</translation>
    </message>
    <message>
        <source>%1: crashed (signal %2)</source>
        <translation>%1: Absturz (Signal %2)</translation>
    </message>
    <message>
        <source>%1: no answer within %2 s</source>
        <translation>%1: keine Antwort in %2 s</translation>
    </message>
    <message>
        <source>%1: ended (status %2)</source>
        <translation>%1: beendet (Status %2)</translation>
    </message>
    <message>
        <source>%1: garbled report</source>
        <translation>%1: Bericht unlesbar</translation>
    </message>
    <message>
        <source>Platform:</source>
        <translation>Plattform:</translation>
    </message>
    <message>
        <source>Surface:</source>
        <translation>Oberfläche:</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <source>Renderer:</source>
        <translation>Renderer:</translation>
    </message>
    <message>
        <source>Compatibility profile:</source>
        <translation>Kompatibilitätsprofil:</translation>
    </message>
    <message>
        <source>Core profile:</source>
        <translation>Kernprofil:</translation>
    </message>
    <message>
        <source>OpenGL ES:</source>
        <translation>OpenGL ES:</translation>
    </message>
    <message>
        <source>  Shading language:</source>
        <translation>  Shading Language:</translation>
    </message>
    <message>
        <source>  Extensions:</source>
        <translation>  Erweiterungen:</translation>
    </message>
    <message>
        <source>Limits (compatibility profile):</source>
        <translation>Grenzwerte (Kompatibilitätsprofil):</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>Bildschirm:</translation>
    </message>
    <message>
        <source>Compressed texture formats:</source>
        <translation>Komprimierte Texturformate:</translation>
    </message>
    <message>
        <source>Shading language versions:</source>
        <translation>Shading-Language-Versionen:</translation>
    </message>
    <message>
        <source>Program binary formats:</source>
        <translation>Programm-Binärformate:</translation>
    </message>
    <message>
        <source>Shader binary formats:</source>
        <translation>Shader-Binärformate:</translation>
    </message>
    <message>
        <source>SPIR-V extensions:</source>
        <translation>SPIR-V-Erweiterungen:</translation>
    </message>
    <message>
        <source>Device UUID:</source>
        <translation>Geräte-UUID:</translation>
    </message>
    <message>
        <source>Driver UUID:</source>
        <translation>Treiber-UUID:</translation>
    </message>
    <message>
        <source>Chosen configuration:</source>
        <translation>Gewählte Konfiguration:</translation>
    </message>
    <message>
        <source>%1 (%2 multisampled, %3 sRGB, %4 10-bit, %5 float)</source>
        <translation>%1 (%2 Multisampling, %3 sRGB, %4 10 Bit, %5 Gleitkomma)</translation>
    </message>
    <message>
        <source>%1 samples, sRGB %2, caveat %3</source>
        <translation>%1 Samples, sRGB %2, Einschränkung %3</translation>
    </message>
    <message>
        <source>Direct rendering:</source>
        <translation>Direktes Rendering:</translation>
    </message>
    <message>
        <source>Why rendering is indirect:</source>
        <translation>Grund für indirektes Rendering:</translation>
    </message>
    <message>
        <source>Server vendor:</source>
        <translation>Server-Hersteller:</translation>
    </message>
    <message>
        <source>Server version:</source>
        <translation>Server-Version:</translation>
    </message>
    <message>
        <source>Server extensions:</source>
        <translation>Server-Erweiterungen:</translation>
    </message>
    <message>
        <source>Client vendor:</source>
        <translation>Client-Hersteller:</translation>
    </message>
    <message>
        <source>Client version:</source>
        <translation>Client-Version:</translation>
    </message>
    <message>
        <source>Client extensions:</source>
        <translation>Client-Erweiterungen:</translation>
    </message>
    <message>
        <source>GLX version:</source>
        <translation>GLX-Version:</translation>
    </message>
    <message>
        <source>GLX extensions:</source>
        <translation>GLX-Erweiterungen:</translation>
    </message>
    <message>
        <source>Initialised:</source>
        <translation>Initialisiert:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>EGL version:</source>
        <translation>EGL-Version:</translation>
    </message>
    <message>
        <source>Version string:</source>
        <translation>Versionstext:</translation>
    </message>
    <message>
        <source>Client APIs:</source>
        <translation>Client-APIs:</translation>
    </message>
    <message>
        <source>Configurations:</source>
        <translation>Konfigurationen:</translation>
    </message>
    <message>
        <source>EGL platform x11</source>
        <translation>EGL-Plattform x11</translation>
    </message>
    <message>
        <source>EGL platform wayland</source>
        <translation>EGL-Plattform wayland</translation>
    </message>
    <message>
        <source>EGL platform gbm</source>
        <translation>EGL-Plattform gbm</translation>
    </message>
    <message>
        <source>EGL platform surfaceless</source>
        <translation>EGL-Plattform surfaceless</translation>
    </message>
    <message>
        <source>EGL platform device</source>
        <translation>EGL-Plattform device</translation>
    </message>
</context>
</TS>
