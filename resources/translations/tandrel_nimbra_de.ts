<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>TandrelNimbra</name>
    <message>
        <location filename="../../src/app/help_viewer.cpp" line="+26"/>
        <source>Page Not Found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The help book has no page “%1”.</source>
        <translation>Das Hilfebuch hat keine Seite „%1“.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Go to the start page</source>
        <translation>Zur Startseite</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Back (Alt+Left)</source>
        <translation>Zurück (Alt+Links)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Forward (Alt+Right)</source>
        <translation>Vor (Alt+Rechts)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The start page (Alt+Home)</source>
        <translation>Die Startseite (Alt+Pos1)</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../src/app/main.cpp" line="+65"/>
        <location filename="../../src/panels/about_box_controller.cpp" line="+36"/>
        <source>Colocalization analysis of fluorescence images</source>
        <translation>Kolokalisationsanalyse von Fluoreszenzbildern</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Open a window of its own even when the program already runs.</source>
        <translation>Ein eigenes Fenster öffnen, auch wenn das Programm schon läuft.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Quit as soon as the files are opened.</source>
        <translation>Beenden, sobald die Dateien geöffnet sind.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Images to open.</source>
        <translation>Zu öffnende Bilder.</translation>
    </message>
    <message>
        <location filename="../../src/app/main_window.cpp" line="+99"/>
        <source>Outline a region of the scatter gram with the mouse</source>
        <translation>Einen Bereich des Streudiagramms mit der Maus umreißen</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Channel pair: X channel / Y channel</source>
        <translation>Kanalpaar: X-Kanal / Y-Kanal</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Shape of the scatter gram region</source>
        <translation>Form des Streudiagrammbereichs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Channels (X / Y):</source>
        <translation>Kanäle (X / Y):</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Region tool:</source>
        <translation>Bereichswerkzeug:</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Pixel Information</source>
        <translation>Pixelinformationen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+90"/>
        <source>Scatter Gram ROI</source>
        <translation>Streudiagramm-ROI</translation>
    </message>
    <message>
        <location line="-86"/>
        <location line="+2"/>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <location line="-1"/>
        <location line="+2"/>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Total:</source>
        <translation>Gesamt:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Colocalization Coefficients</source>
        <translation>Kolokalisationskoeffizienten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pearson&apos;s Rr</source>
        <translation>Pearsons Rr</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Overlap R</source>
        <translation>Überlappung R</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Overlap k1, k2</source>
        <translation>Überlappung k1, k2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Colocalization m1, m2</source>
        <translation>Kolokalisation m1, m2</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Colocalization M1, M2</source>
        <translation>Kolokalisation M1, M2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reflect</source>
        <translation>Im Bild zeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paint the region&apos;s pixels white on the image</source>
        <translation>Die Pixel des Bereichs im Bild weiß malen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Calculate M1, M2</source>
        <translation>M1, M2 berechnen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Background...</source>
        <translation>Hintergrund...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Help on background correction</source>
        <translation>Hilfe zur Hintergrundkorrektur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Results...</source>
        <translation>Ergebnisse speichern...</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Spreadsheet text (.xls)</source>
        <translation>Tabellentext (.xls)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plain text (.txt)</source>
        <translation>Reiner Text (.txt)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Also save the images as TIFF files</source>
        <translation>Die Bilder auch als TIFF-Dateien speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Clear Menu</source>
        <translation>Menü leeren</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Save Results...</source>
        <translation>Ergebnisse &amp;speichern...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Page Set&amp;up...</source>
        <translation>Seite &amp;einrichten...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pre&amp;ferences...</source>
        <translation>Ein&amp;stellungen...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Image</source>
        <translation>B&amp;ild</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image &amp;Info</source>
        <translation>Bild&amp;informationen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Background Correction...</source>
        <translation>&amp;Hintergrundkorrektur...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Restore Original</source>
        <translation>&amp;Original wiederherstellen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tandrel Nimbra &amp;Help</source>
        <translation>Tandrel Nimbra &amp;Hilfe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>Tastatur&amp;kürzel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hot &amp;Tips</source>
        <translation>&amp;Tipps und Tricks</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hot Tips on the &amp;Web</source>
        <translation>Tipps und Tricks im &amp;Internet</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Tandrel Nimbra &amp;Website</source>
        <translation>&amp;Website von Tandrel Nimbra</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Send &amp;Feedback...</source>
        <translation>&amp;Rückmeldung senden...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;About Tandrel Nimbra</source>
        <translation>Ü&amp;ber Tandrel Nimbra</translation>
    </message>
    <message>
        <location line="+33"/>
        <location filename="../../src/panels/about_box_controller.cpp" line="-7"/>
        <source>Tandrel Nimbra</source>
        <translation>Tandrel Nimbra</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Drop an image file here, or paste an image</source>
        <translation>Eine Bilddatei hierher ziehen oder ein Bild einfügen</translation>
    </message>
    <message>
        <location filename="../../src/app/single_instance.cpp" line="+90"/>
        <location line="+60"/>
        <source>There is no private runtime folder for the program&apos;s socket.</source>
        <translation>Es gibt keinen privaten Laufzeitordner für den Socket des Programms.</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Another start of the program holds the start-up lock.</source>
        <translation>Ein anderer Start des Programms hält die Startsperre.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>The running program did not answer.</source>
        <translation>Das laufende Programm hat nicht geantwortet.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Another program already listens on the socket.</source>
        <translation>Ein anderes Programm lauscht bereits auf dem Socket.</translation>
    </message>
    <message>
        <location filename="../../src/app/user_preferences.cpp" line="+75"/>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <location filename="../../src/background/background_controller.cpp" line="+57"/>
        <source>Set every sample at or below the level to 0:</source>
        <translation>Jeden Wert bis einschließlich zur Schwelle auf 0 setzen:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Threshold:</source>
        <translation>Schwelle:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Channel:</source>
        <translation>Kanal:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bring back the image as it was loaded</source>
        <translation>Das Bild wiederherstellen, wie es geladen wurde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Background Correction</source>
        <translation>Hintergrundkorrektur</translation>
    </message>
    <message>
        <location filename="../../src/image/pict_reader.cpp" line="+49"/>
        <source>The file is not a PICT picture.</source>
        <translation>Die Datei ist kein PICT-Bild.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The picture is damaged: it ends too early.</source>
        <translation>Das Bild ist beschädigt: Es endet zu früh.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The picture is damaged: a row of pixels does not unpack to its length.</source>
        <translation>Das Bild ist beschädigt: Eine Pixelzeile entpackt sich nicht zu ihrer Länge.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The picture is damaged: a drawing command has impossible sizes.</source>
        <translation>Das Bild ist beschädigt: Ein Zeichenbefehl hat unmögliche Größen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The picture holds pixels of a kind that cannot be read (%1 bits per pixel, packing %2).</source>
        <translation>Das Bild enthält Pixel einer Art, die nicht gelesen werden kann (%1 Bit pro Pixel, Packart %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The picture holds an unknown drawing command (opcode 0x%1).</source>
        <translation>Das Bild enthält einen unbekannten Zeichenbefehl (Opcode 0x%1).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The picture holds no pixel image.</source>
        <translation>Das Bild enthält kein Pixelbild.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The picture holds only a QuickTime-compressed image, which cannot be read.</source>
        <translation>Das Bild enthält nur ein QuickTime-komprimiertes Bild, das nicht gelesen werden kann.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The picture is damaged: its pixel images are drawn over each other too often.</source>
        <translation>Das Bild ist beschädigt: Seine Pixelbilder werden zu oft übereinander gezeichnet.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The image is too large to open: %1 x %2 pixels.</source>
        <translation>Das Bild ist zu groß zum Öffnen: %1 x %2 Pixel.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>There is not enough memory to open the image: %1 x %2 pixels.</source>
        <translation>Es ist nicht genug Speicher frei, um das Bild zu öffnen: %1 x %2 Pixel.</translation>
    </message>
    <message>
        <location line="+944"/>
        <source>The file could not be opened: %1</source>
        <translation>Die Datei konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+5"/>
        <source>There is not enough memory to read the file.</source>
        <translation>Es ist nicht genug Speicher frei, um die Datei zu lesen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file could not be read: %1</source>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location filename="../../src/output/file_writer.cpp" line="+12"/>
        <source>The file &quot;%1&quot; could not be written: %2.</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <location filename="../../src/output/results_files.cpp" line="+70"/>
        <source>there is no image to save</source>
        <translation>es gibt kein Bild zum Speichern</translation>
    </message>
    <message>
        <location filename="../../src/output/results_text.cpp" line="+12"/>
        <source>Pixel Information
	Image ROI	Scatter Gram ROI
	Count	%%	Count	%%
%@	%@	%@	%@	%@
%@	%@	%@	%@	%@
%@	%@	%@	%@	%@
Total:	%@	%@	%@	%@

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Coefficients Calculations - Current Image ROI
Rr	%@
R	%@
k1	%@
k2	%@
m1	%@
m2	%@

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Coefficients Calculations - Scatter Gram ROI
M1	%@
M2	%@

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/output/tiff_writer.cpp" line="+160"/>
        <source>the image has no pixels</source>
        <translation>das Bild hat keine Pixel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the image has fewer than three samples per pixel</source>
        <translation>das Bild hat weniger als drei Werte pro Pixel</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+8"/>
        <location line="+28"/>
        <location line="+38"/>
        <source>not enough memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <location filename="../../src/panels/about_box_controller.cpp" line="-4"/>
        <source>About Tandrel Nimbra</source>
        <translation>Über Tandrel Nimbra</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Copyright © 2026 Tandrel</source>
        <translation>Copyright © 2026 Tandrel</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Version %@</source>
        <translation>Version %@</translation>
    </message>
    <message>
        <location filename="../../src/panels/color_well.cpp" line="+21"/>
        <source>No colour</source>
        <translation>Keine Farbe</translation>
    </message>
    <message>
        <location filename="../../src/panels/preference_nimbra_controller.cpp" line="+44"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Scatter gram region</source>
        <translation>Streudiagrammbereich</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Outline colour:</source>
        <translation>Umrissfarbe:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Fill the region</source>
        <translation>Bereich füllen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fill colour:</source>
        <translation>Füllfarbe:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Fill opacity:</source>
        <translation>Deckkraft der Füllung:</translation>
    </message>
    <message>
        <location filename="../../src/panels/show_image_info_controller.cpp" line="+61"/>
        <source>Image Info</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%d x %d pixels</source>
        <translation>%d x %d Pixel</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%.1f x %.1f dpi</source>
        <translation>%.1f x %.1f dpi</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="texts_from_tables.h" line="+8"/>
        <source>Green / Red</source>
        <translation>Grün / Rot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue / Red</source>
        <translation>Blau / Rot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red / Green</source>
        <translation>Rot / Grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue / Green</source>
        <translation>Blau / Grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red / Blue</source>
        <translation>Rot / Blau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green / Blue</source>
        <translation>Grün / Blau</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Oval</source>
        <translation>Oval</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Polygon</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Low (25)</source>
        <translation>Niedrig (25)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Medium (50)</source>
        <translation>Mittel (50)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High (75)</source>
        <translation>Hoch (75)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bit depth:</source>
        <translation>Bittiefe:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Background corrected:</source>
        <translation>Hintergrund korrigiert:</translation>
    </message>
</context>
</TS>
