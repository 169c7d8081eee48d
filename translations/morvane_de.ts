<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>Written by the Morvane developers</source>
        <translation>Geschrieben von den Morvane-Entwicklern</translation>
    </message>
    <message>
        <source>Manual and troubleshooting: press F1</source>
        <translation>Handbuch und Fehlersuche: F1 drücken</translation>
    </message>
    <message>
        <source>Last modifications:</source>
        <translation>Letzte Änderungen:</translation>
    </message>
    <message>
        <source>Additional LPT ports</source>
        <translation>Zusätzliche LPT-Anschlüsse</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>Einstellungsdatei:</translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation>Einstellungsdatei</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
</context>
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Analyse the &amp;raw points</source>
        <translation>&amp;Rohpunkte analysieren</translation>
    </message>
    <message>
        <source>Without the smoothing the graph applies</source>
        <translation>Ohne die Glättung der Grafik</translation>
    </message>
    <message>
        <source>Parabola half &amp;width (steps):</source>
        <translation>Halbe &amp;Parabelbreite (Schritte):</translation>
    </message>
    <message>
        <source>Parabola half width in steps</source>
        <translation>Halbe Parabelbreite in Schritten</translation>
    </message>
    <message>
        <source>Peak &amp;prominence (% of range):</source>
        <translation>&amp;Peakhöhe (% des Bereichs):</translation>
    </message>
    <message>
        <source>Peak prominence in percent of the branch&apos;s range</source>
        <translation>Peakhöhe in Prozent des Bereichs des Zweigs</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Inputs of the analysis</source>
        <translation>Eingaben der Analyse</translation>
    </message>
    <message>
        <source>Forward branch results</source>
        <translation>Ergebnisse des Hinzweigs</translation>
    </message>
    <message>
        <source>Reverse branch results</source>
        <translation>Ergebnisse des Rückzweigs</translation>
    </message>
    <message>
        <source>Mott–Schottky plot of the &amp;branch:</source>
        <translation>Mott-Schottky-Auftragung des &amp;Zweigs:</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Hin</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Rück</translation>
    </message>
    <message>
        <source>Branch shown in the Mott–Schottky plot</source>
        <translation>Zweig der Mott-Schottky-Auftragung</translation>
    </message>
    <message>
        <source>A&amp;utomatic</source>
        <translation>A&amp;utomatisch</translation>
    </message>
    <message>
        <source>The window of at least max(10, 20 % of the branch) points with the highest R²</source>
        <translation>Das Fenster aus mindestens max(10, 20 % des Zweigs) Punkten mit dem höchsten R²</translation>
    </message>
    <message>
        <source>Window &amp;from (mV):</source>
        <translation>Fenster &amp;von (mV):</translation>
    </message>
    <message>
        <source>Mott–Schottky window from, in millivolts</source>
        <translation>Mott-Schottky-Fenster von, in Millivolt</translation>
    </message>
    <message>
        <source>&amp;to (mV):</source>
        <translation>&amp;bis (mV):</translation>
    </message>
    <message>
        <source>Mott–Schottky window to, in millivolts</source>
        <translation>Mott-Schottky-Fenster bis, in Millivolt</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copies the tables as tab-separated text with units</source>
        <translation>Kopiert die Tabellen als tabulatorgetrennten Text mit Einheiten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Forward branch</source>
        <translation>Hinzweig</translation>
    </message>
    <message>
        <source>Reverse branch</source>
        <translation>Rückzweig</translation>
    </message>
    <message>
        <source>Cycle %1: inputs</source>
        <translation>Zyklus %1: Eingaben</translation>
    </message>
    <message>
        <source>Cycle %1. In a dilute symmetric electrolyte the potential of the capacitance minimum estimates the potential of zero charge.</source>
        <translation>Zyklus %1. In einem verdünnten symmetrischen Elektrolyten schätzt das Potential des Kapazitätsminimums das Nullladungspotential.</translation>
    </message>
    <message>
        <source>Cycle %1 has too few points to analyse: each branch needs at least %2.</source>
        <translation>Zyklus %1 hat zu wenige Punkte für eine Analyse: jeder Zweig braucht mindestens %2.</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>
The file name is not valid UTF-8 text, and Morvane can only open and save files whose names are: rename the file.</source>
        <translation>
Der Dateiname ist kein gültiger UTF-8-Text, und Morvane kann nur Dateien mit solchen Namen öffnen und speichern: Benennen Sie die Datei um.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>
A safe save writes the new file beside the old one first, so it needs the right to create files in the folder %1.</source>
        <translation>
Sicheres Speichern schreibt die neue Datei zuerst neben die alte und braucht daher das Recht, im Ordner %1 Dateien anzulegen.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Schreiben nach %1 nicht möglich</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The file holds more than %1 bytes, more than the program reads.</source>
        <translation>Die Datei enthält mehr als %1 Bytes, mehr als das Programm liest.</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Not enough memory to read the file.</source>
        <translation>Nicht genug Speicher, um die Datei zu lesen.</translation>
    </message>
</context>
<context>
    <name>ComparisonCommands</name>
    <message>
        <source>At most %1 measurements can be compared at once. Remove comparisons to compare others.</source>
        <translation>Höchstens %1 Messungen können zugleich verglichen werden. Entfernen Sie Vergleiche, um andere zu vergleichen.</translation>
    </message>
    <message>
        <source>Compare with file</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
</context>
<context>
    <name>CrashProtection</name>
    <message>
        <source>No crash protection: </source>
        <translation>Kein Absturzschutz: </translation>
    </message>
</context>
<context>
    <name>CurveCursor</name>
    <message>
        <source>Cycle %1, point %2, E = %3 mV, %4 = %5 %6</source>
        <translation>Zyklus %1, Punkt %2, E = %3 mV, %4 = %5 %6</translation>
    </message>
</context>
<context>
    <name>CycleLegend</name>
    <message>
        <source>Reference: cycle %1</source>
        <translation>Referenz: Zyklus %1</translation>
    </message>
    <message>
        <source>Cycle %1</source>
        <translation>Zyklus %1</translation>
    </message>
</context>
<context>
    <name>DataViewDialog</name>
    <message>
        <source>View data text</source>
        <translation>Datentext anzeigen</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kopf</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source> Show data </source>
        <translation> Daten anzeigen </translation>
    </message>
    <message>
        <source>Point number</source>
        <translation>Punktnummer</translation>
    </message>
    <message>
        <source>Cycle number</source>
        <translation>Zyklusnummer</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Potential</source>
        <translation>Potential</translation>
    </message>
    <message>
        <source>Capacitance</source>
        <translation>Kapazität</translation>
    </message>
    <message>
        <source>Copy data to clipboard</source>
        <translation>Daten in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Write data to text file</source>
        <translation>Daten in Textdatei schreiben</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copying data...</source>
        <translation>Daten werden kopiert...</translation>
    </message>
    <message>
        <source>Not enough memory to copy %1 lines to the clipboard.</source>
        <translation>Nicht genug Speicher, um %1 Zeilen in die Zwischenablage zu kopieren.</translation>
    </message>
    <message>
        <source>Data text file (*.txt)</source>
        <translation>Datentextdatei (*.txt)</translation>
    </message>
    <message>
        <source>Writing data...</source>
        <translation>Daten werden geschrieben...</translation>
    </message>
    <message>
        <source>Not enough memory to write %1 lines.</source>
        <translation>Nicht genug Speicher, um %1 Zeilen zu schreiben.</translation>
    </message>
</context>
<context>
    <name>DesktopNotices</name>
    <message>
        <source>Show Morvane</source>
        <translation>Morvane zeigen</translation>
    </message>
</context>
<context>
    <name>DeviceDialog</name>
    <message>
        <source>Measurement device test &amp; calibration</source>
        <translation>Messgerätetest und Kalibrierung</translation>
    </message>
    <message>
        <source>
The settings file is left as it is.</source>
        <translation>
Die Einstellungsdatei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Run refused</source>
        <translation>Messung abgelehnt</translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Instrumente</translation>
    </message>
    <message>
        <source>Device test</source>
        <translation>Gerätetest</translation>
    </message>
    <message>
        <source>Capacitance</source>
        <translation>Kapazität</translation>
    </message>
    <message>
        <source>Potential</source>
        <translation>Potential</translation>
    </message>
    <message>
        <source>Communication port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>LPT3 address</source>
        <translation>LPT3-Adresse</translation>
    </message>
    <message>
        <source>Capacitance meter</source>
        <translation>Kapazitätsmessgerät</translation>
    </message>
    <message>
        <source>testing</source>
        <translation>wird geprüft</translation>
    </message>
    <message>
        <source>Meter status</source>
        <translation>Status des Messgeräts</translation>
    </message>
    <message>
        <source>Programmable timer</source>
        <translation>Programmierbarer Zeitgeber</translation>
    </message>
    <message>
        <source>Timer status</source>
        <translation>Status des Zeitgebers</translation>
    </message>
    <message>
        <source>Port driver</source>
        <translation>Anschlusstreiber</translation>
    </message>
    <message>
        <source>Charging current</source>
        <translation>Ladestrom</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Nullpunkt</translation>
    </message>
    <message>
        <source>Zero (0 .. 100)</source>
        <translation>Nullpunkt (0 .. 100)</translation>
    </message>
    <message>
        <source>Factor</source>
        <translation>Faktor</translation>
    </message>
    <message>
        <source>Factor (0.5 .. 2.0)</source>
        <translation>Faktor (0.5 .. 2.0)</translation>
    </message>
    <message>
        <source>Set zero</source>
        <translation>Nullpunkt setzen</translation>
    </message>
    <message>
        <source>Capacitance reading</source>
        <translation>Kapazitätsanzeige</translation>
    </message>
    <message>
        <source> Electrodes </source>
        <translation> Elektroden </translation>
    </message>
    <message>
        <source>Electrodes</source>
        <translation>Elektroden</translation>
    </message>
    <message>
        <source>Electrodes On/Off</source>
        <translation>Elektroden ein/aus</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No port driver</source>
        <translation>Kein Anschlusstreiber</translation>
    </message>
    <message>
        <source>The run did not start: the instrument test failed (capacitance meter: %1, timer: %2). Check that the instruments are switched on and connected to this port, then close this window and press Run again.</source>
        <translation>Die Messung wurde nicht gestartet: Der Gerätetest ist fehlgeschlagen (Kapazitätsmessgerät: %1, Zeitgeber: %2). Prüfen Sie, ob die Geräte eingeschaltet und an diesen Anschluss angeschlossen sind, schließen Sie dann dieses Fenster und starten Sie die Messung erneut.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>not ready</source>
        <translation>nicht bereit</translation>
    </message>
    <message>
        <source>The meter gave no reading: zero unchanged.</source>
        <translation>Das Messgerät lieferte keinen Wert: Nullpunkt unverändert.</translation>
    </message>
    <message>
        <source>I = 5uA (100nF)</source>
        <translation>I = 5uA (100nF)</translation>
    </message>
    <message>
        <source>I = 1uA (20 nF)</source>
        <translation>I = 1uA (20 nF)</translation>
    </message>
    <message>
        <source>Zero of the charging current %1</source>
        <translation>Nullpunkt des Ladestroms %1</translation>
    </message>
    <message>
        <source>Factor of the charging current %1</source>
        <translation>Faktor des Ladestroms %1</translation>
    </message>
    <message>
        <source>Correct it under Setup &gt; Device setup, page &quot;Capacitance&quot;.</source>
        <translation>Korrigieren Sie ihn unter Einstellungen &gt; Geräteeinstellungen, Seite „Kapazität“.</translation>
    </message>
    <message>
        <source>The potential calibration is kept in section [Device setup] of the settings file: correct it there while Morvane is not running.</source>
        <translation>Die Potentialkalibrierung steht im Abschnitt [Device setup] der Einstellungsdatei: korrigieren Sie sie dort, während Morvane nicht läuft.</translation>
    </message>
    <message>
        <source>The run cannot start. </source>
        <translation>Die Messung kann nicht starten. </translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 bei %2</translation>
    </message>
    <message>
        <source>no error</source>
        <translation>kein Fehler</translation>
    </message>
    <message>
        <source>not implemented by the library</source>
        <translation>von der Bibliothek nicht unterstützt</translation>
    </message>
    <message>
        <source>not available on this system</source>
        <translation>auf diesem System nicht verfügbar</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>kein Speicher mehr</translation>
    </message>
    <message>
        <source>the port could not be initialised (no such hardware, or no permission: is the user in the lp group?)</source>
        <translation>der Port konnte nicht eingerichtet werden (keine solche Hardware oder keine Berechtigung: ist der Benutzer in der Gruppe lp?)</translation>
    </message>
    <message>
        <source>the system refused access</source>
        <translation>das System verweigerte den Zugriff</translation>
    </message>
    <message>
        <source>invalid port</source>
        <translation>ungültiger Port</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>Fehler %1</translation>
    </message>
    <message>
        <source>The kernel has the parallel port %1, but not its device %2: the ppdev module is not loaded. Load it with &quot;sudo modprobe ppdev&quot; (to load it at every start, add the line &quot;ppdev&quot; to /etc/modules), then restart Morvane.</source>
        <translation>Der Kernel kennt den Parallelport %1, aber nicht sein Gerät %2: das Modul ppdev ist nicht geladen. Laden Sie es mit „sudo modprobe ppdev“ (um es bei jedem Start zu laden, fügen Sie die Zeile „ppdev“ zu /etc/modules hinzu) und starten Sie Morvane dann neu.</translation>
    </message>
    <message>
        <source>The parallel port %1 cannot be opened: permission denied. </source>
        <translation>Der Parallelport %1 kann nicht geöffnet werden: Zugriff verweigert. </translation>
    </message>
    <message>
        <source>Add your user to the group %1 (&quot;sudo usermod -aG %1 $USER&quot;), then log out and in again, or let a udev rule give the port to a group you are in (see the manual, Troubleshooting).</source>
        <translation>Fügen Sie Ihren Benutzer der Gruppe %1 hinzu („sudo usermod -aG %1 $USER“), melden Sie sich dann ab und wieder an, oder lassen Sie eine udev-Regel den Port einer Ihrer Gruppen geben (siehe Handbuch, Fehlersuche).</translation>
    </message>
    <message>
        <source>The device belongs to no group you can join: give it to the group lp with a udev rule (see the manual, Troubleshooting), add your user to lp (&quot;sudo usermod -aG lp $USER&quot;), then log out and in again.</source>
        <translation>Das Gerät gehört keiner Gruppe, der Sie beitreten können: geben Sie es mit einer udev-Regel der Gruppe lp (siehe Handbuch, Fehlersuche), fügen Sie Ihren Benutzer lp hinzu („sudo usermod -aG lp $USER“) und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>The parallel port %1 is in use by %2 (another Morvane, a print job or another driver). Once it is free, restart Morvane.</source>
        <translation>Der Parallelport %1 wird von %2 benutzt (einem anderen Morvane, einem Druckauftrag oder einem anderen Treiber). Sobald er frei ist, starten Sie Morvane neu.</translation>
    </message>
    <message>
        <source>The parallel port %1 is in use by another program (another Morvane, or a print job): %2. Close that program, then restart Morvane.</source>
        <translation>Der Parallelport %1 wird von einem anderen Programm benutzt (einem anderen Morvane oder einem Druckauftrag): %2. Schließen Sie dieses Programm und starten Sie Morvane dann neu.</translation>
    </message>
    <message>
        <source>The parallel port %1 is held for exclusive use by another program or driver: %2. Close that program, then restart Morvane.</source>
        <translation>Der Parallelport %1 ist von einem anderen Programm oder Treiber exklusiv belegt: %2. Schließen Sie dieses Programm und starten Sie Morvane dann neu.</translation>
    </message>
    <message>
        <source>The parallel port %1 stopped working: %2. The port or its adapter was removed or has failed; check it, then restart Morvane.</source>
        <translation>Der Parallelport %1 arbeitet nicht mehr: %2. Der Port oder sein Adapter wurde entfernt oder ist ausgefallen; prüfen Sie ihn und starten Sie Morvane dann neu.</translation>
    </message>
    <message>
        <source>The simulated parallel port 0x%1 stopped working: the failure set by &quot;Simulated port fails after [ms]&quot; in the settings. Remove that key, then restart Morvane.</source>
        <translation>Der simulierte Parallelport 0x%1 arbeitet nicht mehr: der Ausfall, den „Simulated port fails after [ms]“ in den Einstellungen festlegt. Entfernen Sie diesen Schlüssel und starten Sie Morvane dann neu.</translation>
    </message>
    <message>
        <source>The parallel port %1 cannot be used: %2</source>
        <translation>Der Parallelport %1 kann nicht benutzt werden: %2</translation>
    </message>
    <message>
        <source>ppdev module not loaded</source>
        <translation>Modul ppdev nicht geladen</translation>
    </message>
    <message>
        <source>no permission for %1</source>
        <translation>keine Berechtigung für %1</translation>
    </message>
    <message>
        <source>the parallel port</source>
        <translation>der Parallelport</translation>
    </message>
    <message>
        <source>parallel port in use by another program</source>
        <translation>Parallelport von einem anderen Programm benutzt</translation>
    </message>
    <message>
        <source>parallel port stopped working</source>
        <translation>Parallelport arbeitet nicht mehr</translation>
    </message>
    <message>
        <source>parallel port cannot be used</source>
        <translation>Parallelport kann nicht benutzt werden</translation>
    </message>
    <message>
        <source>Real instruments: %1 (see Device setup)</source>
        <translation>Echte Geräte: %1 (siehe Geräteeinstellungen)</translation>
    </message>
    <message>
        <source>Simulated instruments</source>
        <translation>Simulierte Geräte</translation>
    </message>
    <message>
        <source>%1: no real measurement. Bench at port %2</source>
        <translation>%1: keine echte Messung. Messplatz an Port %2</translation>
    </message>
    <message>
        <source>; switched off: %1</source>
        <translation>; ausgeschaltet: %1</translation>
    </message>
    <message>
        <source>Parallel ports: none found (%1).</source>
        <translation>Parallelports: keine gefunden (%1).</translation>
    </message>
    <message>
        <source>Parallel ports: driver closed.</source>
        <translation>Parallelports: Treiber geschlossen.</translation>
    </message>
    <message>
        <source>Parallel ports: none found.</source>
        <translation>Parallelports: keine gefunden.</translation>
    </message>
    <message>
        <source>%1 (cannot be used)</source>
        <translation>%1 (nicht benutzbar)</translation>
    </message>
    <message>
        <source>%1 (in use)</source>
        <translation>%1 (belegt)</translation>
    </message>
    <message>
        <source>Parallel ports: %1.</source>
        <translation>Parallelports: %1.</translation>
    </message>
    <message>
        <source>No parallel port on this computer.</source>
        <translation>Kein Parallelport an diesem Computer.</translation>
    </message>
    <message>
        <source>A parallel port is present, but none at the selected address %1 (chosen at startup).</source>
        <translation>Ein Parallelport ist vorhanden, aber keiner an der gewählten Adresse %1 (beim Start gewählt).</translation>
    </message>
    <message>
        <source>Real instruments on the parallel port</source>
        <translation>Echte Geräte am Parallelport</translation>
    </message>
</context>
<context>
    <name>DocumentCommands</name>
    <message>
        <source>1 value skipped</source>
        <translation>1 Wert übersprungen</translation>
    </message>
    <message>
        <source>%1 values skipped</source>
        <translation>%1 Werte übersprungen</translation>
    </message>
    <message>
        <source>Data not saved. Save?</source>
        <translation>Daten nicht gespeichert. Speichern?</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Data Files (*.cyc)</source>
        <translation>Datendateien (*.cyc)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot recover %1</source>
        <translation>%1 kann nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>

Save the measurement elsewhere (Save As)?</source>
        <translation>

Die Messung woanders speichern (Speichern unter)?</translation>
    </message>
    <message>
        <source>CSV, for scripts and spreadsheets (*.csv)</source>
        <translation>CSV, für Skripte und Tabellenkalkulationen (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
</context>
<context>
    <name>ExperimentDialog</name>
    <message>
        <source>Experiment</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>Fixed while a run is in progress: the run&apos;s file keeps the facts it started with.</source>
        <translation>Während einer Messung fest: die Datei der Messung behält die Angaben, mit denen sie begann.</translation>
    </message>
</context>
<context>
    <name>ExperimentFacts</name>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bearbeiter</translation>
    </message>
    <message>
        <source>Working electrode</source>
        <translation>Arbeitselektrode</translation>
    </message>
    <message>
        <source>Electrode area</source>
        <translation>Elektrodenfläche</translation>
    </message>
    <message>
        <source>Reference electrode</source>
        <translation>Referenzelektrode</translation>
    </message>
    <message>
        <source>Electrolyte</source>
        <translation>Elektrolyt</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Relative permittivity</source>
        <translation>Relative Permittivität</translation>
    </message>
    <message>
        <source>is more than %1</source>
        <translation>ist größer als %1</translation>
    </message>
    <message>
        <source>is less than %1</source>
        <translation>ist kleiner als %1</translation>
    </message>
    <message>
        <source>is not above %1</source>
        <translation>ist nicht größer als %1</translation>
    </message>
</context>
<context>
    <name>FieldTexts</name>
    <message>
        <source>the port at %1</source>
        <translation>der Port an %1</translation>
    </message>
    <message>
        <source>is not a well-formed number</source>
        <translation>ist keine gültige Zahl</translation>
    </message>
    <message>
        <source> (the decimal separator is &quot;.&quot;)</source>
        <translation> (das Dezimaltrennzeichen ist „.“)</translation>
    </message>
    <message>
        <source>is not a whole number</source>
        <translation>ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>is not greater than 0</source>
        <translation>ist nicht größer als 0</translation>
    </message>
    <message>
        <source>has not been taken</source>
        <translation>wurde nicht übernommen</translation>
    </message>
    <message>
        <source>is below %1</source>
        <translation>ist kleiner als %1</translation>
    </message>
    <message>
        <source>is more than %1</source>
        <translation>ist größer als %1</translation>
    </message>
    <message>
        <source>is outside %1</source>
        <translation>liegt außerhalb von %1</translation>
    </message>
    <message>
        <source>is 0</source>
        <translation>ist 0</translation>
    </message>
    <message>
        <source>is not an address (decimal, or hexadecimal after &quot;$&quot;, &quot;x&quot; or &quot;0x&quot;)</source>
        <translation>ist keine Adresse (dezimal, oder hexadezimal nach „$“, „x“ oder „0x“)</translation>
    </message>
    <message>
        <source>The field holds no number.</source>
        <translation>Das Feld enthält keine Zahl.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; %2.</source>
        <translation>„%1“ %2.</translation>
    </message>
    <message>
        <source> No value is in use yet.</source>
        <translation> Noch ist kein Wert in Gebrauch.</translation>
    </message>
    <message>
        <source> The program uses %1.</source>
        <translation> Das Programm verwendet %1.</translation>
    </message>
</context>
<context>
    <name>GraphColorsDialog</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Graph colors</source>
        <translation>Diagrammfarben</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Current line</source>
        <translation>Messkurve</translation>
    </message>
    <message>
        <source>Additional line</source>
        <translation>Zusatzlinie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A colour for each cycle</source>
        <translation>Eine Farbe für jeden Zyklus</translation>
    </message>
    <message>
        <source>Palette:</source>
        <translation>Palette:</translation>
    </message>
    <message>
        <source>Light to dark</source>
        <translation>Hell nach dunkel</translation>
    </message>
    <message>
        <source>Colour-blind safe</source>
        <translation>Farbenblind-sicher</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
</context>
<context>
    <name>GraphCommands</name>
    <message>
        <source>No curve is shown to fit the capacitance axis to.</source>
        <translation>Es wird keine Kurve angezeigt, an die die Kapazitätsachse angepasst werden könnte.</translation>
    </message>
    <message>
        <source>Export graph</source>
        <translation>Diagramm exportieren</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg)</source>
        <translation>SVG-Bilder (*.svg)</translation>
    </message>
    <message>
        <source>Graph written to %1</source>
        <translation>Diagramm nach %1 geschrieben</translation>
    </message>
    <message>
        <source>Potential axis view</source>
        <translation>Ansicht der Potentialachse</translation>
    </message>
    <message>
        <source>No measured point is shown to place the cursor on.</source>
        <translation>Es ist kein gemessener Punkt zu sehen, auf den der Cursor gesetzt werden kann.</translation>
    </message>
    <message>
        <source>The graph could not be put on the Clipboard.</source>
        <translation>Die Grafik konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>Graph copied to the Clipboard</source>
        <translation>Grafik in die Zwischenablage kopiert</translation>
    </message>
</context>
<context>
    <name>GraphExport</name>
    <message>
        <source>A picture of the graph is %1 to %2 pixels wide and high, not %3 x %4.</source>
        <translation>Ein Bild des Diagramms ist %1 bis %2 Pixel breit und hoch, nicht %3 x %4.</translation>
    </message>
    <message>
        <source>The SVG picture could not be started.</source>
        <translation>Das SVG-Bild konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The SVG picture could not be finished.</source>
        <translation>Das SVG-Bild konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>GraphPanel</name>
    <message>
        <source>Current status of the program</source>
        <translation>Aktueller Zustand des Programms</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Potential</source>
        <translation>Potential</translation>
    </message>
    <message>
        <source>Capacitance</source>
        <translation>Kapazität</translation>
    </message>
    <message>
        <source>Number of point</source>
        <translation>Punktnummer</translation>
    </message>
    <message>
        <source>Analysis result</source>
        <translation>Analyseergebnis</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Graphic presentation of the signal</source>
        <translation>Grafische Darstellung des Signals</translation>
    </message>
    <message>
        <source>Top of the vertical axis</source>
        <translation>Oberes Ende der senkrechten Achse</translation>
    </message>
    <message>
        <source>Bottom of the vertical axis</source>
        <translation>Unteres Ende der senkrechten Achse</translation>
    </message>
    <message>
        <source>Left end of the potential axis</source>
        <translation>Linkes Ende der Potentialachse</translation>
    </message>
    <message>
        <source>Right end of the potential axis</source>
        <translation>Rechtes Ende der Potentialachse</translation>
    </message>
    <message>
        <source>Zero of the vertical axis</source>
        <translation>Nullpunkt der senkrechten Achse</translation>
    </message>
    <message>
        <source>Description of the experiment</source>
        <translation>Beschreibung des Experiments</translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation>Messung läuft</translation>
    </message>
    <message>
        <source>Experiment...</source>
        <translation>Experiment...</translation>
    </message>
    <message>
        <source>The sample, the electrodes and the conditions of the experiment</source>
        <translation>Die Probe, die Elektroden und die Bedingungen des Experiments</translation>
    </message>
</context>
<context>
    <name>GraphView</name>
    <message>
        <source>View: %1 .. %2 mV</source>
        <translation>Ansicht: %1 .. %2 mV</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Morvane Help</source>
        <translation>Morvane-Hilfe</translation>
    </message>
    <message>
        <source>The help file was not found. It was looked for in:
</source>
        <translation>Die Hilfedatei wurde nicht gefunden. Gesucht wurde in:
</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Run time:</source>
        <translation>Messbeginn:</translation>
    </message>
    <message>
        <source>Start of measurement</source>
        <translation>Messung starten</translation>
    </message>
    <message>
        <source>Start of measurement: </source>
        <translation>Messbeginn: </translation>
    </message>
    <message>
        <source>Run time: </source>
        <translation>Messbeginn: </translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Instrumente</translation>
    </message>
    <message>
        <source>
The settings file is left as it is.</source>
        <translation>
Die Einstellungsdatei bleibt unverändert.</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It was removed from the list of recent files.</source>
        <translation>Die Datei %1 existiert nicht mehr. Sie wurde aus der Liste der zuletzt verwendeten Dateien entfernt.</translation>
    </message>
</context>
<context>
    <name>MainWindowActions</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New|Create a new file</source>
        <translation>Neu|Eine neue Datei anlegen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open|Open a file</source>
        <translation>Öffnen|Eine Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save|Save current file</source>
        <translation>Speichern|Die aktuelle Datei speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save As|Save current file with different name</source>
        <translation>Speichern unter|Die aktuelle Datei unter anderem Namen speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit|Exit application</source>
        <translation>Beenden|Das Programm beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut|Cuts the selection and puts it on the Clipboard</source>
        <translation>Ausschneiden|Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy|Copies the selection and puts it on the Clipboard</source>
        <translation>Kopieren|Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste|Inserts Clipboard contents</source>
        <translation>Einfügen|Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Info...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Pri&amp;nter setup...</source>
        <translation>&amp;Druckereinrichtung...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>Dr&amp;ucken...</translation>
    </message>
    <message>
        <source>&amp;Export graph...</source>
        <translation>Diagramm &amp;exportieren...</translation>
    </message>
    <message>
        <source>Export graph|Writes the graph as a PNG or SVG picture</source>
        <translation>Diagramm exportieren|Schreibt das Diagramm als PNG- oder SVG-Bild</translation>
    </message>
    <message>
        <source>&amp;View data text...</source>
        <translation>Daten&amp;text anzeigen...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>Sta&amp;rt</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>&amp;Graph setup...</source>
        <translation>&amp;Diagrammeinstellungen...</translation>
    </message>
    <message>
        <source>&amp;Fit capacitance axis</source>
        <translation>Kapazitätsachse &amp;anpassen</translation>
    </message>
    <message>
        <source>Fit capacitance axis|Sets the axis limits to round values around the curve shown</source>
        <translation>Kapazitätsachse anpassen|Setzt die Achsengrenzen auf runde Werte um die angezeigte Kurve</translation>
    </message>
    <message>
        <source>&amp;Device setup...</source>
        <translation>&amp;Geräteeinstellungen...</translation>
    </message>
    <message>
        <source>&amp;Help index</source>
        <translation>&amp;Hilfeindex</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>File related commands</source>
        <translation>Befehle für Dateien</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt verwendet</translation>
    </message>
    <message>
        <source>The measurement files opened or saved last</source>
        <translation>Die zuletzt geöffneten oder gespeicherten Messdateien</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Edit commands</source>
        <translation>Befehle zum Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Work</source>
        <translation>&amp;Messung</translation>
    </message>
    <message>
        <source>Se&amp;tup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <source>Printing of report from measurements</source>
        <translation>Bericht der Messung drucken</translation>
    </message>
    <message>
        <source>View data text</source>
        <translation>Datentext anzeigen</translation>
    </message>
    <message>
        <source>Start of measurement</source>
        <translation>Messung starten</translation>
    </message>
    <message>
        <source>Stop of measurement</source>
        <translation>Messung anhalten</translation>
    </message>
    <message>
        <source>Not available while a run is in progress: the device test would stop the instrument clock and switch the meter off</source>
        <translation>Während einer Messung nicht verfügbar: Der Gerätetest würde die Gerätezeit anhalten und das Messgerät ausschalten</translation>
    </message>
    <message>
        <source>Reset &amp;view</source>
        <translation>Ansicht &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Reset view|Shows the graph between the limits of the fields again</source>
        <translation>Ansicht zurücksetzen|Zeigt die Grafik wieder zwischen den Grenzen der Felder</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>Zu&amp;rück</translation>
    </message>
    <message>
        <source>Back|Shows the view of the graph before</source>
        <translation>Zurück|Zeigt die vorige Ansicht der Grafik</translation>
    </message>
    <message>
        <source>F&amp;orward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>Forward|Shows the view of the graph after</source>
        <translation>Vor|Zeigt die nächste Ansicht der Grafik</translation>
    </message>
    <message>
        <source>Copy &amp;graph</source>
        <translation>&amp;Grafik kopieren</translation>
    </message>
    <message>
        <source>Copy graph|Puts the graph on the Clipboard as a PNG and an SVG picture</source>
        <translation>Grafik kopieren|Legt die Grafik als PNG- und SVG-Bild in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Analysis...</source>
        <translation>&amp;Analyse...</translation>
    </message>
    <message>
        <source>Analysis|The capacitance minimum, the peaks and the Mott–Schottky line of the selected cycle</source>
        <translation>Analyse|Das Kapazitätsminimum, die Peaks und die Mott-Schottky-Gerade des gewählten Zyklus</translation>
    </message>
    <message>
        <source>&amp;Experiment...</source>
        <translation>&amp;Experiment...</translation>
    </message>
    <message>
        <source>Experiment|The sample, the electrodes and the conditions of the experiment</source>
        <translation>Experiment|Die Probe, die Elektroden und die Bedingungen des Experiments</translation>
    </message>
    <message>
        <source>Compare &amp;with file...</source>
        <translation>Mit Datei &amp;vergleichen...</translation>
    </message>
    <message>
        <source>Compare with file|Draws another measurement file beside this one</source>
        <translation>Mit Datei vergleichen|Zeichnet eine andere Messdatei neben diese</translation>
    </message>
    <message>
        <source>Remove co&amp;mparisons</source>
        <translation>Ver&amp;gleiche entfernen</translation>
    </message>
    <message>
        <source>Remove comparisons|Removes the measurement files drawn beside this one</source>
        <translation>Vergleiche entfernen|Entfernt die neben dieser gezeichneten Messdateien</translation>
    </message>
</context>
<context>
    <name>MeasurementFile</name>
    <message>
        <source>This is not a measurement file: it holds none of the setup lines and no &quot;[Data]&quot; line.</source>
        <translation>Dies ist keine Messdatei: Sie enthält keine der Einstellungszeilen und keine Zeile &quot;[Data]&quot;.</translation>
    </message>
    <message>
        <source>The file gives no potential step greater than zero, so its values cannot be laid out.</source>
        <translation>Die Datei gibt keinen Potentialschritt größer als null an, daher können ihre Werte nicht angeordnet werden.</translation>
    </message>
    <message>
        <source>The file&apos;s potential range holds too many steps for one cycle to fit in memory.</source>
        <translation>Der Potentialbereich der Datei enthält zu viele Schritte, als dass ein Zyklus in den Speicher passte.</translation>
    </message>
    <message>
        <source>The file asks for %1 cycles of %2 points, more than the memory can hold.</source>
        <translation>Die Datei verlangt %1 Zyklen mit %2 Punkten, mehr als der Speicher fassen kann.</translation>
    </message>
    <message>
        <source>There is not enough memory for the %1 values the file holds.</source>
        <translation>Es ist nicht genug Speicher für die %1 Werte der Datei vorhanden.</translation>
    </message>
</context>
<context>
    <name>MottSchottkyPlot</name>
    <message>
        <source>Mott–Schottky plot</source>
        <translation>Mott-Schottky-Auftragung</translation>
    </message>
    <message>
        <source>1/C² against the potential, the fitted line and its window; drag across the plot to choose the window</source>
        <translation>1/C² gegen das Potential, die angepasste Gerade und ihr Fenster; ziehen Sie über die Auftragung, um das Fenster zu wählen</translation>
    </message>
    <message>
        <source>No points to plot</source>
        <translation>Keine Punkte aufzutragen</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Bold, Italic</source>
        <translation>Fett, Kursiv</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
</context>
<context>
    <name>ParameterPanel</name>
    <message>
        <source>Fixed while a run is in progress: the run measures with the value it started with.</source>
        <translation>Während einer Messung fest: Die Messung verwendet den Wert, mit dem sie begonnen hat.</translation>
    </message>
    <message>
        <source> Capacitance axis </source>
        <translation> Kapazitätsachse </translation>
    </message>
    <message>
        <source>Capacitance axis min</source>
        <translation>Kapazitätsachse Minimum</translation>
    </message>
    <message>
        <source>Capacitance axis max</source>
        <translation>Kapazitätsachse Maximum</translation>
    </message>
    <message>
        <source>Capacitance unit</source>
        <translation>Kapazitätseinheit</translation>
    </message>
    <message>
        <source>Differ</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Difference axis min</source>
        <translation>Differenzachse Minimum</translation>
    </message>
    <message>
        <source>Difference axis max</source>
        <translation>Differenzachse Maximum</translation>
    </message>
    <message>
        <source>Damping</source>
        <translation>Dämpfung</translation>
    </message>
    <message>
        <source>Damping unit</source>
        <translation>Dämpfungseinheit</translation>
    </message>
    <message>
        <source> Potential [mV] </source>
        <translation> Potential [mV] </translation>
    </message>
    <message>
        <source>Potential min</source>
        <translation>Potential Minimum</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Potential max</source>
        <translation>Potential Maximum</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source> Sweep </source>
        <translation> Durchlauf </translation>
    </message>
    <message>
        <source>Sweep speed</source>
        <translation>Vorschubgeschwindigkeit</translation>
    </message>
    <message>
        <source>Sweep speed [mV/s]</source>
        <translation>Vorschub [mV/s]</translation>
    </message>
    <message>
        <source>Potential step</source>
        <translation>Potentialschritt</translation>
    </message>
    <message>
        <source>Potential step [mV]</source>
        <translation>Potentialschritt [mV]</translation>
    </message>
    <message>
        <source>Number of cycles</source>
        <translation>Anzahl der Zyklen</translation>
    </message>
    <message>
        <source>Quiet time</source>
        <translation>Ruhezeit</translation>
    </message>
    <message>
        <source>Quiet time [s]</source>
        <translation>Ruhezeit [s]</translation>
    </message>
    <message>
        <source> Graph selection </source>
        <translation> Kurvenauswahl </translation>
    </message>
    <message>
        <source>All cycles</source>
        <translation>Alle Zyklen</translation>
    </message>
    <message>
        <source>Last cycle</source>
        <translation>Letzter Zyklus</translation>
    </message>
    <message>
        <source>Selected cycle</source>
        <translation>Gewählter Zyklus</translation>
    </message>
    <message>
        <source>Selected cycle number</source>
        <translation>Nummer des gewählten Zyklus</translation>
    </message>
    <message>
        <source> Graph type </source>
        <translation> Diagrammart </translation>
    </message>
    <message>
        <source>Normal graph</source>
        <translation>Normales Diagramm</translation>
    </message>
    <message>
        <source>Difference graph</source>
        <translation>Differenzdiagramm</translation>
    </message>
    <message>
        <source>Ref Normal</source>
        <translation>Ref. normal</translation>
    </message>
    <message>
        <source>Ref Difference</source>
        <translation>Ref. Differenz</translation>
    </message>
    <message>
        <source>Reference cycle number</source>
        <translation>Nummer des Referenzzyklus</translation>
    </message>
    <message>
        <source> Options </source>
        <translation> Optionen </translation>
    </message>
    <message>
        <source>Electrode system</source>
        <translation>Elektrodensystem</translation>
    </message>
    <message>
        <source>Charging current</source>
        <translation>Ladestrom</translation>
    </message>
    <message>
        <source> Informations </source>
        <translation> Informationen </translation>
    </message>
    <message>
        <source>Measurement period:</source>
        <translation>Messperiode:</translation>
    </message>
    <message>
        <source>Measurement period</source>
        <translation>Messperiode</translation>
    </message>
    <message>
        <source>Run time:</source>
        <translation>Messbeginn:</translation>
    </message>
    <message>
        <source>Run time</source>
        <translation>Messbeginn</translation>
    </message>
    <message>
        <source>Planned length of the run</source>
        <translation>Geplante Dauer der Messung</translation>
    </message>
</context>
<context>
    <name>PlotArea</name>
    <message>
        <source>Plot</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Graphic presentation of the signal</source>
        <translation>Grafische Darstellung des Signals</translation>
    </message>
</context>
<context>
    <name>PrintCommand</name>
    <message>
        <source>Data printing...</source>
        <translation>Daten werden gedruckt...</translation>
    </message>
    <message>
        <source>Info text...</source>
        <translation>Infotext...</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>Sending to printer...</source>
        <translation>Wird an den Drucker gesendet...</translation>
    </message>
    <message>
        <source>Waiting for printer...</source>
        <translation>Warten auf den Drucker...</translation>
    </message>
</context>
<context>
    <name>PrintProgressBox</name>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Printing: </source>
        <translation>Drucken: </translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Print status</source>
        <translation>Druckstatus</translation>
    </message>
    <message>
        <source>Print progress</source>
        <translation>Druckfortschritt</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>PrintQueue</name>
    <message>
        <source>no reason given</source>
        <translation>kein Grund angegeben</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot be reached: the print server does not answer (%2).</source>
        <translation>Der Drucker „%1“ ist nicht erreichbar: der Druckserver antwortet nicht (%2).</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is no longer installed on the print server.</source>
        <translation>Der Drucker „%1“ ist auf dem Druckserver nicht mehr eingerichtet.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is stopped (%2). Nothing was sent to it.</source>
        <translation>Der Drucker „%1“ ist angehalten (%2). Es wurde nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; does not accept jobs (%2). Nothing was sent to it.</source>
        <translation>Der Drucker „%1“ nimmt keine Aufträge an (%2). Es wurde nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; refused the print job (%2).</source>
        <translation>Der Drucker „%1“ hat den Druckauftrag abgelehnt (%2).</translation>
    </message>
    <message>
        <source>The print job %1 on &quot;%2&quot; could not be cancelled (%3).</source>
        <translation>Der Druckauftrag %1 auf „%2“ konnte nicht abgebrochen werden (%3).</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; did not take the report (%2).</source>
        <translation>Der Drucker „%1“ hat den Bericht nicht angenommen (%2).</translation>
    </message>
    <message>
        <source>The print job %1 on &quot;%2&quot; was cancelled on the print server.</source>
        <translation>Der Druckauftrag %1 auf „%2“ wurde auf dem Druckserver abgebrochen.</translation>
    </message>
    <message>
        <source>The print job %1 on &quot;%2&quot; was aborted (%3).</source>
        <translation>Der Druckauftrag %1 auf „%2“ wurde abgebrochen (%3).</translation>
    </message>
    <message>
        <source>The print server stopped answering while the printer &quot;%1&quot; had job %2 (%3); the job may still print.</source>
        <translation>Der Druckserver antwortete nicht mehr, während der Drucker „%1“ den Auftrag %2 hatte (%3); der Auftrag wird vielleicht noch gedruckt.</translation>
    </message>
    <message>
        <source>The report waits in the queue of the printer &quot;%1&quot; as job %2, held there (%3).</source>
        <translation>Der Bericht wartet in der Warteschlange des Druckers „%1“ als Auftrag %2, dort zurückgehalten (%3).</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is stopped (%2). The report waits in its queue as job %3 and prints when the printer is started again.</source>
        <translation>Der Drucker „%1“ ist angehalten (%2). Der Bericht wartet in seiner Warteschlange als Auftrag %3 und wird gedruckt, wenn der Drucker wieder gestartet wird.</translation>
    </message>
</context>
<context>
    <name>PrintSetupDialog</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Co&amp;lor...</source>
        <translation>&amp;Farbe...</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>Drucker:</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Paper size:</source>
        <translation>Papierformat:</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Papierformat</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Printer &amp;setup</source>
        <translation>Drucker&amp;einrichtung</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>Sc&amp;hrift</translation>
    </message>
    <message>
        <source> Page </source>
        <translation> Seite </translation>
    </message>
    <message>
        <source>Page preview</source>
        <translation>Seitenvorschau</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Color of capacitance line</source>
        <translation>Farbe der Kapazitätskurve</translation>
    </message>
    <message>
        <source> Orientation </source>
        <translation> Ausrichtung </translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source> Margins [cm] </source>
        <translation> Ränder [cm] </translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source> Graph </source>
        <translation> Diagramm </translation>
    </message>
    <message>
        <source>Visible grid</source>
        <translation>Gitter sichtbar</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>Linienbreite</translation>
    </message>
    <message>
        <source>Include analysis</source>
        <translation>Analyse einschließen</translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation>Vorschau...</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is no longer installed; the report goes to &quot;%2&quot;.</source>
        <translation>Der Drucker „%1“ ist nicht mehr eingerichtet; der Bericht geht an „%2“.</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>File: </source>
        <translation>Datei: </translation>
    </message>
    <message>
        <source>Date &amp; Time: </source>
        <translation>Datum und Uhrzeit: </translation>
    </message>
    <message>
        <source>Potential min:  </source>
        <translation>Potential min.:  </translation>
    </message>
    <message>
        <source>Potential max:  </source>
        <translation>Potential max.:  </translation>
    </message>
    <message>
        <source>Sweep speed:  </source>
        <translation>Vorschub:  </translation>
    </message>
    <message>
        <source>Potential step:  </source>
        <translation>Potentialschritt:  </translation>
    </message>
    <message>
        <source>Number of cycles:  </source>
        <translation>Anzahl der Zyklen:  </translation>
    </message>
    <message>
        <source>Signal damping:  </source>
        <translation>Signaldämpfung:  </translation>
    </message>
    <message>
        <source>Capacitance axis:  </source>
        <translation>Kapazitätsachse:  </translation>
    </message>
    <message>
        <source>Potential axis:  </source>
        <translation>Potentialachse:  </translation>
    </message>
    <message>
        <source>Compared with:  </source>
        <translation>Verglichen mit:  </translation>
    </message>
</context>
<context>
    <name>ReportPrinter</name>
    <message>
        <source>Print to PDF file</source>
        <translation>In PDF-Datei drucken</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>PDF file (no printer)</source>
        <translation>PDF-Datei (kein Drucker)</translation>
    </message>
    <message>
        <source>The PDF file could not be started.</source>
        <translation>Die PDF-Datei konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The PDF file could not be finished.</source>
        <translation>Die PDF-Datei konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>Not enough memory to make the PDF file.</source>
        <translation>Nicht genug Speicher, um die PDF-Datei zu erstellen.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; could not start the print job: %2</source>
        <translation>Der Drucker „%1“ konnte den Druckauftrag nicht starten: %2</translation>
    </message>
</context>
<context>
    <name>RunBinding</name>
    <message>
        <source>There is not enough memory for this run: reduce the number of cycles or enlarge the potential step.</source>
        <translation>Für diese Messung ist nicht genug Speicher vorhanden: Verringern Sie die Anzahl der Zyklen oder vergrößern Sie den Potentialschritt.</translation>
    </message>
    <message>
        <source>This run cannot be laid out: check the potential limits, the step and the number of cycles.</source>
        <translation>Diese Messung lässt sich nicht anlegen: Prüfen Sie die Potentialgrenzen, den Schritt und die Anzahl der Zyklen.</translation>
    </message>
    <message>
        <source>Run time: </source>
        <translation>Messbeginn: </translation>
    </message>
    <message>
        <source>Start of measurement: </source>
        <translation>Messbeginn: </translation>
    </message>
    <message>
        <source> Reading per point: </source>
        <translation> Messwerte je Punkt: </translation>
    </message>
    <message>
        <source>Acquisition priority</source>
        <translation>Priorität der Messwerterfassung</translation>
    </message>
    <message>
        <source>The system allows the acquisition neither real-time scheduling nor a higher priority: while other programs keep the processors busy, each point averages fewer readings.</source>
        <translation>Das System erlaubt der Messwerterfassung weder Echtzeit-Scheduling noch eine höhere Priorität: solange andere Programme die Prozessoren beschäftigen, mittelt jeder Punkt weniger Messwerte.</translation>
    </message>
    <message>
        <source>Normal priority: busy programs cost readings</source>
        <translation>Normale Priorität: beschäftigte Programme kosten Messwerte</translation>
    </message>
</context>
<context>
    <name>RunMessages</name>
    <message>
        <source>The run was stopped in cycle %1 at point %2; the points measured before are kept as a measurement that is not saved yet.</source>
        <translation>Die Messung wurde in Zyklus %1 bei Punkt %2 beendet; die bis dahin gemessenen Punkte bleiben als noch nicht gespeicherte Messung erhalten.</translation>
    </message>
    <message>
        <source>The timer stopped counting: the instrument clock stayed at %1 for more than a second. </source>
        <translation>Der Zeitgeber zählt nicht mehr: Die Gerätezeit blieb länger als eine Sekunde bei %1. </translation>
    </message>
    <message>
        <source>

Check that the timer is switched on and connected to the instrument bus, then test it under Setup, Device setup.</source>
        <translation>

Prüfen Sie, ob der Zeitgeber eingeschaltet und mit dem Gerätebus verbunden ist, und testen Sie ihn dann unter Einstellungen, Geräteeinstellungen.</translation>
    </message>
    <message>
        <source>The timer&apos;s count jumped from %1 to %2, further than the run can last: the instrument bus reads nothing, as when its cable is pulled or the instrument box is switched off. </source>
        <translation>Der Zählerstand des Zeitgebers sprang von %1 auf %2, weiter als die Messung dauern kann: Der Gerätebus liefert nichts, wie bei gezogenem Kabel oder ausgeschaltetem Gerätekasten. </translation>
    </message>
    <message>
        <source>

Check the cable to the instrument box and that the box is switched on, then test the instruments under Setup, Device setup.</source>
        <translation>

Prüfen Sie das Kabel zum Gerätekasten und ob der Kasten eingeschaltet ist, und testen Sie dann die Geräte unter Einstellungen, Geräteeinstellungen.</translation>
    </message>
    <message>
        <source>The port failed during the run, in cycle %1 at point %2: </source>
        <translation>Der Anschluss ist während der Messung ausgefallen, in Zyklus %1 bei Punkt %2: </translation>
    </message>
    <message>
        <source>

The points measured before are kept as a measurement that is not saved yet: save them before anything else.</source>
        <translation>

Die zuvor gemessenen Punkte bleiben als noch nicht gespeicherte Messung erhalten: Speichern Sie sie vor allem anderen.</translation>
    </message>
    <message>
        <source>The run could not be started: the system gave the program no thread to measure on (too many programs or too little memory). Close other programs and start the run again.</source>
        <translation>Die Messung konnte nicht gestartet werden: Das System gab dem Programm keinen Thread zum Messen (zu viele Programme oder zu wenig Speicher). Schließen Sie andere Programme und starten Sie die Messung erneut.</translation>
    </message>
    <message>
        <source>Out of memory: the run was stopped; the points measured so far are kept</source>
        <translation>Kein Speicher mehr: Die Messung wurde beendet; die bisher gemessenen Punkte bleiben erhalten</translation>
    </message>
    <message>
        <source>An unexpected error stopped the run in cycle %1 at point %2</source>
        <translation>Ein unerwarteter Fehler hat die Messung in Zyklus %1 bei Punkt %2 beendet</translation>
    </message>
    <message>
        <source>.

The points measured before are kept as a measurement that is not saved yet: save them before anything else.</source>
        <translation>.

Die zuvor gemessenen Punkte bleiben als noch nicht gespeicherte Messung erhalten: Speichern Sie sie vor allem anderen.</translation>
    </message>
    <message>
        <source>Sweep speed too fast</source>
        <translation>Vorschub zu schnell</translation>
    </message>
    <message>
        <source>

The meter could not keep up with the schedule. Lower the sweep speed or enlarge the potential step.</source>
        <translation>

Das Messgerät konnte mit dem Zeitplan nicht Schritt halten. Verringern Sie den Vorschub oder vergrößern Sie den Potentialschritt.</translation>
    </message>
    <message>
        <source>

The cycle took %1 s on the instrument clock where %2 s were planned: the meter could not finish its readings within the %3 ms of each point, so the points averaged fewer readings than planned.</source>
        <translation>

Der Zyklus dauerte nach der Gerätezeit %1 s statt der geplanten %2 s: Das Messgerät konnte seine Messungen nicht innerhalb der %3 ms jedes Punktes abschließen, daher mitteln die Punkte weniger Messwerte als geplant.</translation>
    </message>
    <message>
        <source>

Lower the sweep speed to at most about %1 mV/s, or enlarge the potential step.</source>
        <translation>

Verringern Sie den Vorschub auf höchstens etwa %1 mV/s oder vergrößern Sie den Potentialschritt.</translation>
    </message>
    <message>
        <source>

Lower the sweep speed or enlarge the potential step.</source>
        <translation>

Verringern Sie den Vorschub oder vergrößern Sie den Potentialschritt.</translation>
    </message>
    <message>
        <source>Capacitance axis min</source>
        <translation>Kapazitätsachse Minimum</translation>
    </message>
    <message>
        <source>Capacitance axis max</source>
        <translation>Kapazitätsachse Maximum</translation>
    </message>
    <message>
        <source>Difference axis min</source>
        <translation>Differenzachse Minimum</translation>
    </message>
    <message>
        <source>Difference axis max</source>
        <translation>Differenzachse Maximum</translation>
    </message>
    <message>
        <source>Damping</source>
        <translation>Dämpfung</translation>
    </message>
    <message>
        <source>Potential min</source>
        <translation>Potential Minimum</translation>
    </message>
    <message>
        <source>Potential max</source>
        <translation>Potential Maximum</translation>
    </message>
    <message>
        <source>Sweep speed</source>
        <translation>Vorschubgeschwindigkeit</translation>
    </message>
    <message>
        <source>Potential step</source>
        <translation>Potentialschritt</translation>
    </message>
    <message>
        <source>Number of cycles</source>
        <translation>Anzahl der Zyklen</translation>
    </message>
    <message>
        <source>Quiet time</source>
        <translation>Ruhezeit</translation>
    </message>
    <message>
        <source>The run cannot start. </source>
        <translation>Die Messung kann nicht starten. </translation>
    </message>
    <message>
        <source> Correct the field first.</source>
        <translation> Korrigieren Sie zuerst das Feld.</translation>
    </message>
    <message>
        <source>The number of cycles must be a whole number greater than 0.</source>
        <translation>Die Anzahl der Zyklen muss eine ganze Zahl größer als 0 sein.</translation>
    </message>
    <message>
        <source>The sweep speed must be greater than 0 mV/s.</source>
        <translation>Der Vorschub muss größer als 0 mV/s sein.</translation>
    </message>
    <message>
        <source>The potential step must be greater than 0 mV.</source>
        <translation>Der Potentialschritt muss größer als 0 mV sein.</translation>
    </message>
    <message>
        <source>Choose a charging current under Options before starting a run.</source>
        <translation>Wählen Sie unter Optionen einen Ladestrom, bevor Sie eine Messung starten.</translation>
    </message>
    <message>
        <source>P max is below P min: enter a maximum potential above the minimum potential.</source>
        <translation>P max liegt unter P min: Geben Sie ein maximales Potential über dem minimalen ein.</translation>
    </message>
    <message>
        <source>The potential range is shorter than half a potential step: widen the range, reduce the step, or run a single cycle.</source>
        <translation>Der Potentialbereich ist kürzer als ein halber Potentialschritt: Erweitern Sie den Bereich, verkleinern Sie den Schritt oder messen Sie einen einzigen Zyklus.</translation>
    </message>
    <message>
        <source>This run would need %1 values, more than the %2 the program can hold: reduce the number of cycles or the potential range, or enlarge the potential step.</source>
        <translation>Diese Messung bräuchte %1 Werte, mehr als die %2, die das Programm fassen kann: Verringern Sie die Anzahl der Zyklen oder den Potentialbereich, oder vergrößern Sie den Potentialschritt.</translation>
    </message>
    <message>
        <source>This run&apos;s table of %1 cycles would take %2 MB, more than the %3 MB the program can hold: reduce the number of cycles.</source>
        <translation>Die Tabelle dieser Messung mit %1 Zyklen bräuchte %2 MB, mehr als die %3 MB, die das Programm fassen kann: Verringern Sie die Anzahl der Zyklen.</translation>
    </message>
    <message>
        <source>Measurement period: %1 ms</source>
        <translation>Messperiode: %1 ms</translation>
    </message>
</context>
<context>
    <name>RunOutcome</name>
    <message>
        <source>1 cycle</source>
        <translation>1 Zyklus</translation>
    </message>
    <message>
        <source>%1 cycles</source>
        <translation>%1 Zyklen</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 Punkt</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 Punkte</translation>
    </message>
    <message>
        <source>the timer stopped counting</source>
        <translation>der Zeitgeber zählt nicht mehr</translation>
    </message>
    <message>
        <source>the instrument bus reads nothing</source>
        <translation>der Gerätebus liest nichts</translation>
    </message>
    <message>
        <source>the port stopped working</source>
        <translation>der Port arbeitet nicht mehr</translation>
    </message>
    <message>
        <source>no thread could be had to measure on</source>
        <translation>es war kein Thread zum Messen zu bekommen</translation>
    </message>
    <message>
        <source>the program ran out of memory</source>
        <translation>dem Programm ging der Speicher aus</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>ein unerwarteter Fehler</translation>
    </message>
    <message>
        <source>Run stopped: %1</source>
        <translation>Messung angehalten: %1</translation>
    </message>
    <message>
        <source>Run finished: %1, %2</source>
        <translation>Messung beendet: %1, %2</translation>
    </message>
    <message>
        <source>Stopped by the operator before the first point</source>
        <translation>Vom Bediener vor dem ersten Punkt angehalten</translation>
    </message>
    <message>
        <source>Stopped by the operator in cycle %1 at point %2 of %3</source>
        <translation>Vom Bediener in Zyklus %1 bei Punkt %2 von %3 angehalten</translation>
    </message>
    <message>
        <source>Recorded: %1 of %2</source>
        <translation>Aufgezeichnet: %1 von %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, stopped in cycle %2 at point %3</source>
        <translation>%1, angehalten in Zyklus %2 bei Punkt %3</translation>
    </message>
</context>
<context>
    <name>RunProgressView</name>
    <message>
        <source>Run status</source>
        <translation>Messstatus</translation>
    </message>
    <message>
        <source>Run progress</source>
        <translation>Messfortschritt</translation>
    </message>
</context>
<context>
    <name>RunTimeline</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>1 cycle</source>
        <translation>1 Zyklus</translation>
    </message>
    <message>
        <source>%1 cycles</source>
        <translation>%1 Zyklen</translation>
    </message>
    <message>
        <source>%1 × %2 s = %3</source>
        <translation>%1 × %2 s = %3</translation>
    </message>
    <message>
        <source>Cycle %1 of %2 · %3 % · %4 left</source>
        <translation>Zyklus %1 von %2 · %3 % · noch %4</translation>
    </message>
    <message>
        <source>%1 % — %2</source>
        <translation>%1 % — %2</translation>
    </message>
</context>
<context>
    <name>SettingsLocation</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>no permission to write in %1</source>
        <translation>keine Schreibberechtigung in %1</translation>
    </message>
    <message>
        <source>the folder could not be created</source>
        <translation>der Ordner konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create the settings folder %1: %2</source>
        <translation>Der Einstellungsordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 (chosen with --settings)</source>
        <translation>%1 (mit --settings gewählt)</translation>
    </message>
    <message>
        <source>%1 (your configuration folder)</source>
        <translation>%1 (Ihr Konfigurationsordner)</translation>
    </message>
    <message>
        <source>%1 (beside the program)</source>
        <translation>%1 (neben dem Programm)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>
The settings cannot be kept.</source>
        <translation>
Die Einstellungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>
Morvane starts with the default settings and leaves the file as it is.</source>
        <translation>
Morvane startet mit den Standardeinstellungen und lässt die Datei unverändert.</translation>
    </message>
</context>
<context>
    <name>UserPrompts</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source> pixels</source>
        <translation> Pixel</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
</context>
<context>
    <name>WindowCrashProtection</name>
    <message>
        <source>Crash protection</source>
        <translation>Absturzschutz</translation>
    </message>
    <message>
        <source>A measurement from %1 was not saved (the program ended unexpectedly). Recover it?</source>
        <translation>Eine Messung vom %1 wurde nicht gespeichert (das Programm wurde unerwartet beendet). Wiederherstellen?</translation>
    </message>
    <message>
        <source>Delete the measurement from %1? It cannot be recovered afterwards.</source>
        <translation>Die Messung vom %1 löschen? Sie kann danach nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The measurement from %1 was not deleted: %2</source>
        <translation>Die Messung vom %1 wurde nicht gelöscht: %2</translation>
    </message>
</context>
</TS>
