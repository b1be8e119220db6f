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
        <location filename="../../src/app/main_window.cpp" line="+337"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../src/app/main.cpp" line="+48"/>
        <location filename="../../src/panels/about_box_controller.cpp" line="+40"/>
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
        <location filename="../../src/app/main_window.cpp" line="-236"/>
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
        <location line="+12"/>
        <source>Count while dragging</source>
        <translation>Beim Ziehen zählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recount the region at every move of the mouse, not only when the button is released</source>
        <translation>Den Bereich bei jeder Mausbewegung neu zählen, nicht erst beim Loslassen der Maustaste</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Density</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Colour each bin by its number of pixels, on a logarithmic scale</source>
        <translation>Jede Klasse nach der Zahl ihrer Pixel einfärben, auf logarithmischer Skala</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Pixel Information</source>
        <translation>Pixelinformationen</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../src/panels/open_channels_dialog.cpp" line="+54"/>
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
        <location filename="../../src/app/analysis_display.cpp" line="+239"/>
        <location line="+1"/>
        <location filename="../../src/app/main_window.cpp" line="+61"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Before running the colocalization calculations the background should first be corrected.</source>
        <translation>Vor der Berechnung der Kolokalisation sollte zuerst der Hintergrund korrigiert werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../src/app/main_window.cpp" line="-60"/>
        <location line="+84"/>
        <location filename="../../src/panels/statistics_controller.cpp" line="+170"/>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <location filename="../../src/app/main_window.cpp" line="-68"/>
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
        <location filename="../../src/app/analysis_display.cpp" line="+1"/>
        <location filename="../../src/app/main_window.cpp" line="+19"/>
        <location line="+42"/>
        <source>Background...</source>
        <translation>Hintergrund...</translation>
    </message>
    <message>
        <location filename="../../src/app/main_window.cpp" line="-39"/>
        <source>Help on background correction</source>
        <translation>Hilfe zur Hintergrundkorrektur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Results...</source>
        <translation>Ergebnisse speichern...</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The background of this image has not been corrected.</source>
        <translation>Der Hintergrund dieses Bildes wurde nicht korrigiert.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Dim background pixels count as lit and change every coefficient. Correct the background first, or calculate on the image as it is.</source>
        <translation>Schwache Hintergrundpixel zählen als Signal und verändern jeden Koeffizienten. Korrigieren Sie zuerst den Hintergrund, oder berechnen Sie die Koeffizienten mit dem unveränderten Bild.</translation>
    </message>
    <message>
        <location line="+32"/>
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
        <source>Open &amp;Channels...</source>
        <translation>&amp;Kanäle öffnen...</translation>
    </message>
    <message>
        <location line="+3"/>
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
        <source>&amp;Statistics...</source>
        <translation>&amp;Statistik...</translation>
    </message>
    <message>
        <location line="+3"/>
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
        <location line="+37"/>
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
        <translation>Jeden Wert bis einschließlich der Schwelle auf 0 setzen:</translation>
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
        <location filename="../../src/panels/statistics_controller.cpp" line="+2"/>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location filename="../../src/app/working_images.cpp" line="+181"/>
        <location filename="../../src/background/background_controller.cpp" line="+29"/>
        <source>Background Correction</source>
        <translation>Hintergrundkorrektur</translation>
    </message>
    <message>
        <location filename="../../src/image/pict_reader.cpp" line="+48"/>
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
        <location line="+925"/>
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
        <location filename="../../src/output/results_files.cpp" line="+87"/>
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
        <location filename="../../src/panels/about_box_controller.cpp" line="-8"/>
        <source>About Tandrel Nimbra</source>
        <translation>Über Tandrel Nimbra</translation>
    </message>
    <message>
        <location line="+19"/>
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
        <location filename="../../src/panels/preference_nimbra_controller.cpp" line="+51"/>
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
        <location filename="../../src/panels/show_image_info_controller.cpp" line="+62"/>
        <source>Image Info</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <location filename="../../src/image/image_info.cpp" line="+137"/>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <location line="+7"/>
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
        <location line="+13"/>
        <source>The image or the channel pair changed during the test; its result was discarded.</source>
        <translation>Das Bild oder das Kanalpaar hat sich während des Tests geändert; sein Ergebnis wurde verworfen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>There are no pixels to analyse</source>
        <translation>Es gibt keine Pixel zu analysieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The channels do not vary together: there is no regression line and no automatic threshold</source>
        <translation>Die Kanäle variieren nicht gemeinsam: Es gibt keine Regressionsgerade und keine automatische Schwelle</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The regression does not pass close to the origin</source>
        <translation>Die Regressionsgerade verläuft nicht nahe am Ursprung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Costes T1 is above the mean of the X channel</source>
        <translation>T1 nach Costes liegt über dem Mittelwert des X-Kanals</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Costes T2 is above the mean of the Y channel</source>
        <translation>T2 nach Costes liegt über dem Mittelwert des Y-Kanals</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The block size must be 1 to 256 pixels and the number of randomisations at least 1</source>
        <translation>Die Blockgröße muss 1 bis 256 Pixel betragen und die Zahl der Randomisierungen mindestens 1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The image holds fewer than two whole blocks</source>
        <translation>Das Bild enthält weniger als zwei ganze Blöcke</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image holds too many blocks for the test: choose larger blocks</source>
        <translation>Das Bild enthält zu viele Blöcke für den Test: Wählen Sie größere Blöcke</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A channel does not vary over the tested pixels</source>
        <translation>Ein Kanal variiert nicht über die getesteten Pixel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is not enough memory for the test</source>
        <translation>Es ist nicht genug Speicher für den Test frei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Red:</source>
        <translation>Rot:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green:</source>
        <translation>Grün:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue:</source>
        <translation>Blau:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow:</source>
        <translation>Gelb:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Magenta:</source>
        <translation>Magenta:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cyan:</source>
        <translation>Cyan:</translation>
    </message>
    <message>
        <location filename="../../src/image/image_info.cpp" line="-83"/>
        <source>JPEG Image</source>
        <translation>JPEG-Bild</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>TIFF Image</source>
        <translation>TIFF-Bild</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PICT Image</source>
        <translation>PICT-Bild</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>BMP Image</source>
        <translation>BMP-Bild</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+12"/>
        <location line="+42"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <location line="-45"/>
        <source> Image</source>
        <translation>-Bild</translation>
    </message>
    <message>
        <location line="+73"/>
        <location filename="texts_from_tables.h" line="-42"/>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Bit depth:</source>
        <translation>Bittiefe:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="texts_from_tables.h" line="+1"/>
        <source>Background corrected:</source>
        <translation>Hintergrund korrigiert:</translation>
    </message>
    <message>
        <location filename="../../src/app/results_output.cpp" line="+30"/>
        <location line="+37"/>
        <location line="+13"/>
        <source>Save Results</source>
        <translation>Ergebnisse speichern</translation>
    </message>
    <message>
        <location filename="../../src/app/sheets.cpp" line="+31"/>
        <source>A file of this name already exists.</source>
        <translation>Eine Datei mit diesem Namen ist bereits vorhanden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Files of these names already exist.</source>
        <translation>Dateien mit diesen Namen sind bereits vorhanden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Saving replaces:</source>
        <translation>Das Speichern ersetzt:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <location filename="../../src/app/results_output.cpp" line="+1"/>
        <source>Not every file could be saved.</source>
        <translation>Nicht alle Dateien konnten gespeichert werden.</translation>
    </message>
    <message>
        <location filename="../../src/app/working_images.cpp" line="-139"/>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Cannot Open Image</source>
        <translation>Bild kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The file “%1” could not be opened as an image.</source>
        <translation>Die Datei „%1“ konnte nicht als Bild geöffnet werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(pasted image)</source>
        <translation>(eingefügtes Bild)</translation>
    </message>
    <message>
        <location line="+104"/>
        <source>The background could not be corrected.</source>
        <translation>Der Hintergrund konnte nicht korrigiert werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is not enough memory for a copy of the image.</source>
        <translation>Für eine Kopie des Bildes reicht der Speicher nicht.</translation>
    </message>
    <message>
        <location filename="../../src/cli/arguments.cpp" line="+129"/>
        <source>The channel pair must be a whole number from 0 to 5, not “%1”.</source>
        <translation>Das Kanalpaar muss eine ganze Zahl von 0 bis 5 sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The background level must be a whole number, not “%1”.</source>
        <translation>Die Hintergrundstufe muss eine ganze Zahl sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The background channel must be red, green, blue or all, not “%1”.</source>
        <translation>Der Hintergrundkanal muss red, green, blue oder all sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Bad region “%1”: %2</source>
        <translation>Ungültige Region „%1“: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Unknown coefficient “%1”: the list takes Rr, R, k and m.</source>
        <translation>Unbekannter Koeffizient „%1“: Die Liste nimmt Rr, R, k und m.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The format must be xls or txt, not “%1”.</source>
        <translation>Das Format muss xls oder txt sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+56"/>
        <location line="+198"/>
        <source>The option %1 needs a value.</source>
        <translation>Die Option %1 braucht einen Wert.</translation>
    </message>
    <message>
        <location line="-228"/>
        <source>The threshold search must be stepwise or bisection, not “%1”.</source>
        <translation>Die Schwellensuche muss stepwise oder bisection sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The number of randomisations must be a whole number from 0 to %1, not “%2”.</source>
        <translation>Die Zahl der Randomisierungen muss eine ganze Zahl von 0 bis %1 sein, nicht „%2“.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The block size must be a whole number of pixels from 1 to %1, not “%2”.</source>
        <translation>Die Blockgröße muss eine ganze Zahl von 1 bis %1 Pixeln sein, nicht „%2“.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The seed must be a whole number from 0 to 18446744073709551615, not “%1”.</source>
        <translation>Der Startwert muss eine ganze Zahl von 0 bis 18446744073709551615 sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The number of jobs must be a whole number of at least 1, not “%1”.</source>
        <translation>Die Zahl der Aufträge muss eine ganze Zahl von mindestens 1 sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The memory limit must be a whole number of MiB of at least 1, not “%1”.</source>
        <translation>Die Speichergrenze muss eine ganze Zahl von mindestens 1 MiB sein, nicht „%1“.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>--red, --green and --blue take the place of IMAGE: give an image or its channel files, not both.</source>
        <translation>--red, --green und --blue treten an die Stelle von BILD: Geben Sie ein Bild oder seine Kanaldateien an, nicht beides.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Give at least two of --red, --green and --blue: the channel files are merged into one image.</source>
        <translation>Geben Sie mindestens zwei von --red, --green und --blue an: Die Kanaldateien werden zu einem Bild zusammengeführt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+51"/>
        <source>--channels, --slice and --frame choose among the channels of one multi-channel TIFF file, not among channel files.</source>
        <translation>--channels, --slice und --frame wählen unter den Kanälen einer mehrkanaligen TIFF-Datei, nicht unter Kanaldateien.</translation>
    </message>
    <message>
        <location line="-46"/>
        <source>No image was given.</source>
        <translation>Es wurde kein Bild angegeben.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Only one image can be analysed at a time; use nimbra batch for several.</source>
        <translation>Es kann nur ein Bild auf einmal analysiert werden; für mehrere nehmen Sie nimbra batch.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--images needs --output: the images are written beside the results file.</source>
        <translation>--images braucht --output: Die Bilder werden neben die Ergebnisdatei geschrieben.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--format needs --output: printed results have no format.</source>
        <translation>--format braucht --output: Ausgegebene Ergebnisse haben kein Format.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Only one image can be described at a time.</source>
        <translation>Es kann nur ein Bild auf einmal beschrieben werden.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Only one image can be analysed at a time; use nimbra batch --stats for several.</source>
        <translation>Es kann nur ein Bild auf einmal analysiert werden; für mehrere nehmen Sie nimbra batch --stats.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No images or folders were given.</source>
        <translation>Es wurden keine Bilder oder Ordner angegeben.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--output-dir is required: it receives the results of every image.</source>
        <translation>--output-dir ist nötig: Dorthin gehen die Ergebnisse aller Bilder.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Give at least two of --red, --green and --blue: each pattern finds the files of one colour.</source>
        <translation>Geben Sie mindestens zwei von --red, --green und --blue an: Jedes Muster findet die Dateien einer Farbe.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>%1 needs --stats: it sets up the statistics.</source>
        <translation>%1 braucht --stats: Die Option stellt die Statistik ein.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 needs --randomisations: it sets up the significance test.</source>
        <translation>%1 braucht --randomisations: Die Option stellt den Signifikanztest ein.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--background-channel needs --background: there is no level to apply.</source>
        <translation>--background-channel braucht --background: Es gibt keine Stufe, die angewendet werden könnte.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--reflect needs --region: the pixels of the region are reflected.</source>
        <translation>--reflect braucht --region: Die Pixel der Region werden hervorgehoben.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--reflect needs a region that is not empty; “%1” covers no part of the scatter gram.</source>
        <translation>--reflect braucht eine Region, die nicht leer ist; „%1“ deckt keinen Teil des Streudiagramms ab.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No command was given.</source>
        <translation>Es wurde kein Befehl angegeben.</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+29"/>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Unknown command: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The option %1 does not apply to nimbra %2.</source>
        <translation>Die Option %1 gilt nicht für nimbra %2.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The option %1 takes no value.</source>
        <translation>Die Option %1 nimmt keinen Wert.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>write rect:X,Y,W,H, oval:X,Y,W,H or polygon:X1,Y1,X2,Y2,X3,Y3,...</source>
        <translation>schreiben Sie rect:X,Y,W,H, oval:X,Y,W,H oder polygon:X1,Y1,X2,Y2,X3,Y3,...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>“%1” is not a number.</source>
        <translation>„%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 takes four numbers, X,Y,W,H.</source>
        <translation>%1 nimmt vier Zahlen, X,Y,W,H.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the width and the height must not be negative.</source>
        <translation>Breite und Höhe dürfen nicht negativ sein.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>polygon takes at least three vertices, X1,Y1,X2,Y2,X3,Y3.</source>
        <translation>polygon nimmt mindestens drei Ecken, X1,Y1,X2,Y2,X3,Y3.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>unknown shape “%1”; the shapes are rect, oval and polygon.</source>
        <translation>unbekannte Form „%1“; die Formen sind rect, oval und polygon.</translation>
    </message>
    <message>
        <location filename="../../src/cli/batch_runner.cpp" line="+97"/>
        <source>The image could not be read: %1</source>
        <translation>Das Bild konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <location filename="../../src/cli/commands.cpp" line="+194"/>
        <source>The significance test failed: %1</source>
        <translation>Der Signifikanztest ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>The other channel files of its image are missing.</source>
        <translation>Die anderen Kanaldateien ihres Bildes fehlen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its name matches none of the channel patterns.</source>
        <translation>Ihr Name passt zu keinem der Kanalmuster.</translation>
    </message>
    <message>
        <location filename="../../src/cli/commands.cpp" line="-152"/>
        <source>The image “%1” could not be read: %2</source>
        <translation>Das Bild „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The results could not be written to the standard output.</source>
        <translation>Die Ergebnisse konnten nicht in die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>reading and decoding: %1 s
analysis: %2 s
output: %3 s
</source>
        <translation>Lesen und Dekodieren: %1 s
Analyse: %2 s
Ausgabe: %3 s
</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The information could not be written to the standard output.</source>
        <translation>Die Informationen konnten nicht in die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Significance test: %1 of %2 randomisations</source>
        <translation>Signifikanztest: %1 von %2 Randomisierungen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The statistics could not be written to the standard output.</source>
        <translation>Die Statistik konnte nicht in die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The folder “%1” could not be created.</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Files in the folders that are not images, skipped: %1</source>
        <translation>Übersprungene Dateien in den Ordnern, die keine Bilder sind: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 has the name of an earlier input; its results are %2.</source>
        <translation>%1 hat den Namen einer früheren Eingabe; seine Ergebnisse heißen %2.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1 of %2 images analysed; the summary is %3.</source>
        <translation>%1 von %2 Bildern analysiert; die Zusammenfassung ist %3.</translation>
    </message>
    <message>
        <location filename="../../src/cli/image_analysis.cpp" line="+155"/>
        <source>The background could not be corrected: not enough memory.</source>
        <translation>Der Hintergrund konnte nicht korrigiert werden: zu wenig Speicher.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The reflected image could not be made: not enough memory.</source>
        <translation>Das hervorgehobene Bild konnte nicht erstellt werden: nicht genug Speicher.</translation>
    </message>
    <message>
        <location line="+28"/>
        <location filename="texts_from_tables.h" line="+6"/>
        <source>The test was cancelled.</source>
        <translation>Der Test wurde abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../src/cli/usage.cpp" line="+11"/>
        <source>  --pair N                 channel pair, X/Y: 0 green/red (default), 1 blue/red,
                           2 red/green, 3 blue/green, 4 red/blue, 5 green/blue
  --background LEVEL       set every sample at or below LEVEL to 0 first; the image
                           then counts as background-corrected
  --background-channel C   red, green, blue or all (default) for --background
  --region SHAPE           a scatter-gram region in bin coordinates (x the X value,
                           y the Y value): rect:X,Y,W,H, oval:X,Y,W,H (the oval in
                           that rectangle) or polygon:X1,Y1,X2,Y2,X3,Y3[,...]
  --show LIST              coefficients shown as numbers, a comma list of Rr, R, k, m
                           (default all); the others are written as ND
  --format xls|txt         the results file&apos;s extension (default xls)
  --images                 also write NAME_Image.tif and NAME_SGram.tif, and with
                           --reflect NAME_ImgReflect.tif
  --reflect                paint the region&apos;s pixels white on a copy of the image
</source>
        <translation>  --pair N                 Kanalpaar, X/Y: 0 Grün/Rot (Vorgabe), 1 Blau/Rot,
                           2 Rot/Grün, 3 Blau/Grün, 4 Rot/Blau, 5 Grün/Blau
  --background LEVEL       zuerst jeden Wert bis einschließlich LEVEL auf 0
                           setzen; das Bild gilt dann als hintergrundkorrigiert
  --background-channel C   red, green, blue oder all (Vorgabe) für --background
  --region SHAPE           eine Streudiagramm-Region in Klassenkoordinaten
                           (x der X-Wert, y der Y-Wert): rect:X,Y,W,H,
                           oval:X,Y,W,H (das Oval in diesem Rechteck) oder
                           polygon:X1,Y1,X2,Y2,X3,Y3[,...]
  --show LIST              als Zahlen gezeigte Koeffizienten, eine Kommaliste
                           aus Rr, R, k, m (Vorgabe alle); die anderen werden
                           als ND geschrieben
  --format xls|txt         die Endung der Ergebnisdatei (Vorgabe xls)
  --images                 auch NAME_Image.tif und NAME_SGram.tif schreiben, mit
                           --reflect auch NAME_ImgReflect.tif
  --reflect                die Pixel der Region auf einer Kopie des Bildes
                           weiß malen
</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>  --red FILE, --green FILE, --blue FILE
                           in place of IMAGE, two or three channel files merged into
                           one image as File &gt; Open Channels merges them (an RGB file
                           gives the channel of its colour)
  --channels R,G[,B]       for a multi-channel TIFF file: its channels (from 1) for
                           red, green and blue, 0 for none (default 1,2,3)
  --slice N|max            its slice, from 1, or the maximum of all (default 1)
  --frame N                its frame, from 1 (default 1)
</source>
        <translation>  --red DATEI, --green DATEI, --blue DATEI
                           statt BILD zwei oder drei Kanaldateien, zu einem Bild
                           zusammengeführt wie mit Datei &gt; Kanäle öffnen (eine
                           RGB-Datei gibt den Kanal ihrer Farbe)
  --channels R,G[,B]       für eine mehrkanalige TIFF-Datei: ihre Kanäle (ab 1)
                           für Rot, Grün und Blau, 0 für keinen (Vorgabe 1,2,3)
  --slice N|max            ihre Schicht, ab 1, oder das Maximum aller
                           (Vorgabe 1)
  --frame N                ihr Zeitpunkt, ab 1 (Vorgabe 1)
</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>  --search stepwise|bisection
                           how the automatic thresholds are searched (default
                           stepwise: down from the brightest value)
  --randomisations N       rounds of the significance test, 0 to 100000 (default 0:
                           no test and no P, as before Test Significance; the
                           window offers 100)
  --block-size N           block side of the test in pixels, 1 to 256 (default 3)
  --seed N                 the test&apos;s seed (default 1, as the window&apos;s); the same
                           seed gives the same P on any machine
</source>
        <translation>  --search stepwise|bisection
                           wie die automatischen Schwellen gesucht werden
                           (Vorgabe stepwise: abwärts vom hellsten Wert)
  --randomisations N       Runden des Signifikanztests, 0 bis 100000 (Vorgabe 0:
                           kein Test und kein P, wie vor Signifikanz testen;
                           das Fenster bietet 100)
  --block-size N           Blockseite des Tests in Pixeln, 1 bis 256 (Vorgabe 3)
  --seed N                 der Startwert des Tests (Vorgabe 1, wie im Fenster);
                           derselbe Startwert gibt auf jedem Rechner dasselbe P
</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Usage: nimbra analyse IMAGE [options]
       nimbra analyse --red FILE --green FILE [--blue FILE] [options]

Analyses one image and prints the results text, or writes it with
--output, byte for byte as the application saves it.

Options:
</source>
        <translation>Aufruf: nimbra analyse BILD [Optionen]
        nimbra analyse --red DATEI --green DATEI [--blue DATEI] [Optionen]

Analysiert ein Bild und gibt den Ergebnistext aus oder schreibt ihn mit
--output, Byte für Byte so, wie das Programm ihn sichert.

Optionen:
</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>  --output P               write P.xls (or P.txt) instead of printing
  --timings                report the time of each step on standard error
  -h, --help               show this help
</source>
        <translation>  --output P               P.xls (oder P.txt) schreiben statt ausgeben
  --timings                die Zeit jedes Schritts auf der
                           Standardfehlerausgabe melden
  -h, --help               diese Hilfe zeigen
</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Usage: nimbra info IMAGE [options]
       nimbra info --red FILE --green FILE [--blue FILE]

Prints the image information: file name, folder, type, file size,
size, bit depth, resolution and whether it is background-corrected.

Options:
</source>
        <translation>Aufruf: nimbra info BILD [Optionen]
        nimbra info --red DATEI --green DATEI [--blue DATEI]

Gibt die Bildinformationen aus: Dateiname, Ordner, Typ, Dateigröße,
Größe, Bittiefe, Auflösung und ob es hintergrundkorrigiert ist.

Optionen:
</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>  -h, --help               show this help
</source>
        <translation>  -h, --help               diese Hilfe zeigen
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Usage: nimbra stats IMAGE [options]
       nimbra stats --red FILE --green FILE [--blue FILE] [options]

Calculates the statistics of one image over all its pixels: the
automatic (Costes) thresholds with the regression and tM1, tM2,
Spearman&apos;s rho, the ICQ and, with --randomisations, Costes&apos; P. Prints
them, or writes P_Statistics.txt with --output, byte for byte as the
statistics window saves them. The test&apos;s progress goes to standard
error; a test that cannot be made (too few blocks, a channel without
spread) gives exit status 1 and the other statistics all the same.

Options:
</source>
        <translation>Aufruf: nimbra stats BILD [Optionen]
        nimbra stats --red DATEI --green DATEI [--blue DATEI] [Optionen]

Berechnet die Statistik eines Bildes über alle seine Pixel: die
automatischen Schwellen (Costes) mit der Regression und tM1, tM2,
Spearmans Rho, den ICQ und mit --randomisations Costes&apos; P. Gibt sie aus
oder schreibt mit --output P_Statistics.txt, Byte für Byte so, wie das
Statistikfenster sie sichert. Der Fortschritt des Tests geht auf die
Standardfehlerausgabe; ein Test, der nicht möglich ist (zu wenige Blöcke,
ein Kanal ohne Streuung), gibt den Rückgabewert 1 und die übrige Statistik
trotzdem.

Optionen:
</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>  --pair N                 channel pair, X/Y: 0 green/red (default), 1 blue/red,
                           2 red/green, 3 blue/green, 4 red/blue, 5 green/blue
  --background LEVEL       set every sample at or below LEVEL to 0 first
  --background-channel C   red, green, blue or all (default) for --background
</source>
        <translation>  --pair N                 Kanalpaar, X/Y: 0 Grün/Rot (Vorgabe), 1 Blau/Rot,
                           2 Rot/Grün, 3 Blau/Grün, 4 Rot/Blau, 5 Grün/Blau
  --background LEVEL       zuerst jeden Wert bis einschließlich LEVEL auf 0
                           setzen
  --background-channel C   red, green, blue oder all (Vorgabe) für --background
</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>  --output P               write P_Statistics.txt instead of printing
  --quiet                  no progress on standard error
  -h, --help               show this help
</source>
        <translation>  --output P               P_Statistics.txt schreiben statt ausgeben
  --quiet                  kein Fortschritt auf der Standardfehlerausgabe
  -h, --help               diese Hilfe zeigen
</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Usage: nimbra batch INPUT... --output-dir DIR [options]

Analyses every image named, and every image in the folders named, with the
same options, in parallel. Writes DIR/NAME.xls (or .txt) for each, NAME the
file&apos;s name without its extension, and DIR/summary.csv with one row per
image. When several inputs have the same NAME, the first keeps it and the
others get NAME_2, NAME_3, ... (the summary lists which file got which).
Files in folders whose content is not an image are skipped; a file named
that cannot be read is reported and listed in the summary. The exit status
is 1 when any image failed.

With --red, --green and --blue as name patterns holding one *, such as
--red &apos;*_c1.tif&apos; --green &apos;*_c2.tif&apos;, the files are paired by what the *
stands for, within one folder, and each set is merged into one image named
by that part. A file of no complete set is listed as an error.

Options:
  --output-dir DIR         where the results go (required)
</source>
        <translation>Aufruf: nimbra batch EINGABE... --output-dir DIR [Optionen]

Analysiert jedes genannte Bild und jedes Bild in den genannten Ordnern mit
denselben Optionen, parallel. Schreibt für jedes DIR/NAME.xls (oder .txt),
NAME der Dateiname ohne Endung, und DIR/summary.csv mit einer Zeile je
Bild. Haben mehrere Eingaben denselben NAME, behält ihn die erste, und die
anderen erhalten NAME_2, NAME_3, ... (die Zusammenfassung zeigt, welche Datei
welchen erhielt). Dateien in Ordnern, deren Inhalt kein Bild ist, werden
übersprungen; eine genannte Datei, die sich nicht lesen lässt, wird gemeldet
und in der Zusammenfassung aufgeführt. Der Rückgabewert ist 1, wenn ein Bild
fehlschlug.

Mit --red, --green und --blue als Namensmuster mit genau einem *, etwa
--red &apos;*_c1.tif&apos; --green &apos;*_c2.tif&apos;, werden die Dateien eines Ordners nach
dem gepaart, wofür der * steht, und jeder Satz wird zu einem Bild
zusammengeführt, das nach diesem Teil heißt. Eine Datei ohne vollständigen
Satz wird als Fehler aufgeführt.

Optionen:
  --output-dir DIR         wohin die Ergebnisse gehen (nötig)
</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>  --red PATTERN, --green PATTERN, --blue PATTERN
                           pair channel files by name (at least two)
  --channels R,G[,B], --slice N|max, --frame N
                           the choice in multi-channel TIFF files, as for
                           nimbra analyse
</source>
        <translation>  --red PATTERN, --green PATTERN, --blue PATTERN
                           Kanaldateien nach Namen paaren (mindestens zwei)
  --channels R,G[,B], --slice N|max, --frame N
                           die Auswahl in mehrkanaligen TIFF-Dateien, wie bei
                           nimbra analyse
</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>  --stats                  also calculate the statistics: their columns in
                           the summary and DIR/NAME_Statistics.txt
</source>
        <translation>  --stats                  auch die Statistik berechnen: ihre Spalten in der
                           Zusammenfassung und DIR/NAME_Statistics.txt
</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>  --recursive              also look in the folders&apos; subfolders
  --jobs N                 images analysed at once (default and at most:
                           one per core)
  --memory MIB             memory the images in flight may use (default:
                           three quarters of what is available)
  --quiet                  no progress on standard error
  -h, --help               show this help
</source>
        <translation>  --recursive              auch in den Unterordnern der Ordner suchen
  --jobs N                 gleichzeitig analysierte Bilder (Vorgabe und
                           höchstens: eines je Kern)
  --memory MIB             Speicher, den die laufenden Bilder nutzen dürfen
                           (Vorgabe: drei Viertel des verfügbaren)
  --quiet                  kein Fortschritt auf der Standardfehlerausgabe
  -h, --help               diese Hilfe zeigen
</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Usage: nimbra COMMAND [options]

Colocalization analysis of fluorescence images without a window.

Commands:
  analyse IMAGE [options]             print or write the results of one image
  info IMAGE                          print the image information
  stats IMAGE [options]               print or write the statistics of one image
  batch INPUT... --output-dir DIR     analyse many images

  -h, --help                          show this help
  --version                           show the version

nimbra COMMAND --help shows the options of a command.
Exit status: 0 done, 1 an image could not be read or a file not written,
2 a usage error.
</source>
        <translation>Aufruf: nimbra BEFEHL [Optionen]

Kolokalisationsanalyse von Fluoreszenzbildern ohne Fenster.

Befehle:
  analyse BILD [Optionen]             Ergebnisse eines Bildes ausgeben/schreiben
  info BILD                           die Bildinformationen ausgeben
  stats BILD [Optionen]               Statistik eines Bildes ausgeben/schreiben
  batch EINGABE... --output-dir DIR   viele Bilder analysieren

  -h, --help                          diese Hilfe zeigen
  --version                           die Version zeigen

nimbra BEFEHL --help zeigt die Optionen eines Befehls.
Rückgabewert: 0 fertig, 1 ein Bild war nicht lesbar oder eine Datei nicht
schreibbar, 2 ein Aufruffehler.
</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Run “nimbra analyse --help” for the options.
</source>
        <translation>„nimbra analyse --help“ zeigt die Optionen.
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run “nimbra info --help” for the options.
</source>
        <translation>„nimbra info --help“ zeigt die Optionen.
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run “nimbra stats --help” for the options.
</source>
        <translation>„nimbra stats --help“ zeigt die Optionen.
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run “nimbra batch --help” for the options.
</source>
        <translation>„nimbra batch --help“ zeigt die Optionen.
</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Run “nimbra --help” for the commands.
</source>
        <translation>„nimbra --help“ zeigt die Befehle.
</translation>
    </message>
    <message>
        <location filename="../../src/image/channel_merge.cpp" line="+64"/>
        <location filename="../../src/image/qt_image_reader.cpp" line="+404"/>
        <location filename="../../src/image/tiff_reader.cpp" line="+726"/>
        <location line="+383"/>
        <source>There is not enough memory to read the image.</source>
        <translation>Es ist nicht genug Speicher frei, um das Bild zu lesen.</translation>
    </message>
    <message>
        <location line="+49"/>
        <location filename="../../src/image/multichannel_tiff.cpp" line="+301"/>
        <source>channel %1</source>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+24"/>
        <source>red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location line="-24"/>
        <location line="+26"/>
        <source>green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+28"/>
        <source>blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+4"/>
        <location filename="../../src/image/multichannel_tiff.cpp" line="-88"/>
        <source>No channel is chosen.</source>
        <translation>Es ist kein Kanal gewählt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Two channels are assigned to %1.</source>
        <translation>Zwei Kanäle sind der Farbe %1 zugeordnet.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The channels differ in size: %1 is %2 x %3 pixels, but %4 is %5 x %6 pixels.</source>
        <translation>Die Kanäle sind verschieden groß: %1 hat %2 x %3 Pixel, aber %4 hat %5 x %6 Pixel.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>There is not enough memory to merge the channels.</source>
        <translation>Es ist nicht genug Speicher frei, um die Kanäle zusammenzuführen.</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 (channels)</source>
        <translation>%1 (Kanäle)</translation>
    </message>
    <message>
        <location filename="../../src/image/channel_pairing.cpp" line="+48"/>
        <source>The pattern “%1” must hold exactly one *.</source>
        <translation>Das Muster „%1“ muss genau einen * enthalten.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>At least two patterns are needed to pair channel files.</source>
        <translation>Um Kanaldateien zu paaren, sind mindestens zwei Muster nötig.</translation>
    </message>
    <message>
        <location filename="../../src/image/image_loader.cpp" line="+27"/>
        <source>No file was given.</source>
        <translation>Es wurde keine Datei angegeben.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The path names a folder, not a file.</source>
        <translation>Der Pfad bezeichnet einen Ordner, keine Datei.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The path does not name a regular file.</source>
        <translation>Der Pfad bezeichnet keine reguläre Datei.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../src/image/qt_image_reader.cpp" line="+163"/>
        <source>The file cannot be opened: %1</source>
        <translation>Die Datei kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../src/image/qt_image_reader.cpp" line="+2"/>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/image/qt_image_reader.cpp" line="+11"/>
        <source>The file cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location filename="../../src/image/multichannel_tiff.cpp" line="-135"/>
        <source>The ImageJ description of the file is damaged.</source>
        <translation>Die ImageJ-Beschreibung der Datei ist beschädigt.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The ImageJ description of the file does not add up: %1 images for %2 channels, %3 slices and %4 frames.</source>
        <translation>Die ImageJ-Beschreibung der Datei geht nicht auf: %1 Bilder für %2 Kanäle, %3 Schichten und %4 Zeitpunkte.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The file describes %1 images but holds %2 pages.</source>
        <translation>Die Datei beschreibt %1 Bilder, enthält aber %2 Seiten.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Page %1 of the file differs in size or depth from the first page.</source>
        <translation>Seite %1 der Datei unterscheidet sich in Größe oder Bittiefe von der ersten Seite.</translation>
    </message>
    <message>
        <location line="+104"/>
        <source>The file has no channel %1; it has %2.</source>
        <translation>Die Datei hat keinen Kanal %1; sie hat %2.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The file has no slice %1; it has %2.</source>
        <translation>Die Datei hat keine Schicht %1; sie hat %2.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file has no frame %1; it has %2.</source>
        <translation>Die Datei hat keinen Zeitpunkt %1; sie hat %2.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The file is not a TIFF file of several channels.</source>
        <translation>Die Datei ist keine TIFF-Datei mit mehreren Kanälen.</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>, maximum of %1 slices</source>
        <translation>, Maximum von %1 Schichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, slice %1 of %2</source>
        <translation>, Schicht %1 von %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, frame %1 of %2</source>
        <translation>, Zeitpunkt %1 von %2</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The channels must be two or three channel numbers separated by commas, for red, green and blue, such as 2,1 or 2,1,3.</source>
        <translation>Die Kanäle müssen zwei oder drei durch Kommas getrennte Kanalnummern sein, für Rot, Grün und Blau, etwa 2,1 oder 2,1,3.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The slice must be a slice number from 1, or “max”.</source>
        <translation>Die Schicht muss eine Nummer ab 1 sein oder „max“.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The frame must be a frame number from 1.</source>
        <translation>Der Zeitpunkt muss eine Nummer ab 1 sein.</translation>
    </message>
    <message>
        <location filename="../../src/image/normalisation.cpp" line="+14"/>
        <source>There is not enough memory to convert the image.</source>
        <translation>Es ist nicht genug Speicher frei, um das Bild umzuwandeln.</translation>
    </message>
    <message>
        <location filename="../../src/image/qt_image_reader.cpp" line="-246"/>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file is not an image of a known type.</source>
        <translation>Die Datei ist kein Bild eines bekannten Typs.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The JPEG data end before the image is complete.</source>
        <translation>Die JPEG-Daten enden, bevor das Bild vollständig ist.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The BMP data end before the image is complete.</source>
        <translation>Die BMP-Daten enden, bevor das Bild vollständig ist.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The GIF data end before the image is complete.</source>
        <translation>Die GIF-Daten enden, bevor das Bild vollständig ist.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The image data cannot be decoded: %1</source>
        <translation>Die Bilddaten können nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <location filename="../../src/image/image_loader.cpp" line="+33"/>
        <location filename="../../src/image/qt_image_reader.cpp" line="+195"/>
        <source>The data are empty.</source>
        <translation>Die Daten sind leer.</translation>
    </message>
    <message>
        <location filename="../../src/image/read_budget.cpp" line="+85"/>
        <location filename="../../src/image/tiff_reader.cpp" line="-847"/>
        <source>The image has no pixels.</source>
        <translation>Das Bild hat keine Pixel.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The image has %1 x %2 pixels, more than can be handled.</source>
        <translation>Das Bild hat %1 x %2 Pixel, mehr als verarbeitet werden können.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The image has %1 x %2 pixels, more than the limit of %3 pixels.</source>
        <translation>Das Bild hat %1 x %2 Pixel, mehr als die Grenze von %3 Pixeln.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reading the image would need %1 MB of memory, more than the %2 MB available.</source>
        <translation>Das Lesen des Bildes bräuchte %1 MB Speicher, mehr als die verfügbaren %2 MB.</translation>
    </message>
    <message>
        <location filename="../../src/image/tiff_reader.cpp" line="-2"/>
        <source>The TIFF image has no width or height.</source>
        <translation>Das TIFF-Bild hat keine Breite oder Höhe.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The TIFF image has no samples.</source>
        <translation>Das TIFF-Bild hat keine Werte pro Pixel.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The TIFF image has tiles without a size.</source>
        <translation>Das TIFF-Bild hat Kacheln ohne Größe.</translation>
    </message>
    <message>
        <location line="+449"/>
        <location line="+380"/>
        <location line="+5"/>
        <source>The TIFF data is damaged.</source>
        <translation>Die TIFF-Daten sind beschädigt.</translation>
    </message>
    <message>
        <location line="-252"/>
        <location line="+81"/>
        <source>The TIFF sample format is not supported.</source>
        <translation>Das Werteformat des TIFF-Bildes wird nicht unterstützt.</translation>
    </message>
    <message>
        <location line="-67"/>
        <source>The TIFF image&apos;s layout is not supported: %1</source>
        <translation>Der Aufbau des TIFF-Bildes wird nicht unterstützt: %1</translation>
    </message>
    <message>
        <location line="+124"/>
        <location line="+129"/>
        <source>The file cannot be read as a TIFF file.</source>
        <translation>Die Datei kann nicht als TIFF-Datei gelesen werden.</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>The TIFF file has no page %1.</source>
        <translation>Die TIFF-Datei hat keine Seite %1.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The TIFF page has no sample %1.</source>
        <translation>Die TIFF-Seite hat keinen Wert %1 pro Pixel.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The channel&apos;s samples are not unsigned 8 or 16 bits.</source>
        <translation>Die Werte des Kanals sind keine vorzeichenlosen 8- oder 16-Bit-Zahlen.</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The data cannot be read as a TIFF file.</source>
        <translation>Die Daten können nicht als TIFF-Datei gelesen werden.</translation>
    </message>
    <message>
        <location filename="../../src/panels/open_channels_dialog.cpp" line="-9"/>
        <source>Open Channels</source>
        <translation>Kanäle öffnen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Choose a greyscale image for each colour, or a channel of a colour image. The images must be of the same size.</source>
        <translation>Wählen Sie für jede Farbe ein Graustufenbild oder einen Kanal eines Farbbildes. Die Bilder müssen gleich groß sein.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shown as</source>
        <translation>Dargestellt als</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No image chosen</source>
        <translation>Kein Bild gewählt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None (optional)</source>
        <translation>Keines (optional)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove this image</source>
        <translation>Dieses Bild entfernen</translation>
    </message>
    <message>
        <location line="+32"/>
        <location line="+176"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="-165"/>
        <source>Choose a Channel Image</source>
        <translation>Kanalbild auswählen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>“%1” cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Grey, %1 bits</source>
        <translation>Grau, %1 Bit</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1, %2 bits</source>
        <translation>%1, %2 Bit</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Choose two or three images, one for each colour.</source>
        <translation>Wählen Sie zwei oder drei Bilder, eines für jede Farbe.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Choose Channels</source>
        <translation>Kanäle auswählen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>“%1” holds %2 channels, %3 slices and %4 frames of %5 bits. Choose the channels to show as red, green and blue.</source>
        <translation>„%1“ enthält %2 Kanäle, %3 Schichten und %4 Zeitpunkte mit %5 Bit. Wählen Sie die Kanäle, die als Rot, Grün und Blau dargestellt werden.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Channel %1</source>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Slice %1</source>
        <translation>Schicht %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maximum of all slices</source>
        <translation>Maximum aller Schichten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Frame %1</source>
        <translation>Zeitpunkt %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slice:</source>
        <translation>Schicht:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Frame:</source>
        <translation>Zeitpunkt:</translation>
    </message>
    <message>
        <location filename="../../src/panels/statistics_controller.cpp" line="-83"/>
        <source>Automatic Threshold (Costes)</source>
        <translation>Automatische Schwelle (Costes)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Step down from the brightest value</source>
        <translation>Schrittweise abwärts vom hellsten Wert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bisection</source>
        <translation>Intervallhalbierung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Slope:</source>
        <translation>Steigung:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Intercept:</source>
        <translation>Achsenabschnitt:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>r below thresholds:</source>
        <translation>r unter den Schwellen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>r above thresholds:</source>
        <translation>r über den Schwellen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>tM1:</source>
        <translation>tM1:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>tM2:</source>
        <translation>tM2:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Rank and Sign Statistics</source>
        <translation>Rang- und Vorzeichenstatistik</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Spearman&apos;s rho:</source>
        <translation>Spearmans Rho:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ICQ:</source>
        <translation>ICQ:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Significance (Costes)</source>
        <translation>Signifikanz (Costes)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> pixels</source>
        <translation> Pixel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Block size:</source>
        <translation>Blockgröße:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Randomisations:</source>
        <translation>Randomisierungen:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Test Significance</source>
        <translation>Signifikanz testen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Costes P:</source>
        <translation>P nach Costes:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Help on the statistics</source>
        <translation>Hilfe zur Statistik</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use as Background Levels</source>
        <translation>Als Hintergrundschwellen verwenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Set the samples below T1 in the X channel and below T2 in the Y channel to 0</source>
        <translation>Die Werte unter T1 im X-Kanal und unter T2 im Y-Kanal auf 0 setzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <location line="+162"/>
        <source>Observed r %1 over %2 pixels in whole blocks; %3 pixels at the right and bottom edges were left out.</source>
        <translation>Beobachtetes r %1 über %2 Pixel in ganzen Blöcken; %3 Pixel am rechten und unteren Rand wurden ausgelassen.</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>No image is open.</source>
        <translation>Es ist kein Bild geöffnet.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Untitled image</source>
        <translation>Unbenanntes Bild</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, channels %2 (X) / %3 (Y), all pixels of the image</source>
        <translation>%1, Kanäle %2 (X) / %3 (Y), alle Pixel des Bildes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>T1 (%1):</source>
        <translation>T1 (%1):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>T2 (%1):</source>
        <translation>T2 (%1):</translation>
    </message>
    <message>
        <location line="+56"/>
        <location line="+30"/>
        <location line="+10"/>
        <source>Save Statistics</source>
        <translation>Statistik speichern</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>there are no statistics to save</source>
        <translation>es gibt keine Statistik zum Speichern</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The statistics could not be saved.</source>
        <translation>Die Statistik konnte nicht gespeichert werden.</translation>
    </message>
</context>
</TS>
