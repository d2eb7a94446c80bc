<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de_DE">
<context>
    <name>ApplicationErrorReport</name>
    <message>
        <source>Running a statement for table '%1' of %2</source>
        <translation>Das Ausführen einer Anweisung für die Tabelle „%1“ von %2</translation>
    </message>
    <message>
        <source>Running a statement for %1</source>
        <translation>Das Ausführen einer Anweisung für %1</translation>
    </message>
    <message>
        <source>Running a statement</source>
        <translation>Das Ausführen einer Anweisung</translation>
    </message>
    <message>
        <source>table '%1'</source>
        <translation>Tabelle „%1“</translation>
    </message>
    <message>
        <source>table '%1' of %2</source>
        <translation>Tabelle „%1“ von %2</translation>
    </message>
    <message>
        <source>Reading field '%1' of row %2 of %3</source>
        <translation>Das Lesen des Feldes „%1“ in Zeile %2 von %3</translation>
    </message>
    <message>
        <source>Reading row %1 of %2</source>
        <translation>Das Lesen der Zeile %1 von %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Das Lesen von %1</translation>
    </message>
    <message>
        <source>Converting %1</source>
        <translation>Das Umwandeln von %1</translation>
    </message>
    <message>
        <source>The conversion</source>
        <translation>Die Umwandlung</translation>
    </message>
    <message>
        <source>%1 failed.</source>
        <translation>%1 ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Table: %1</source>
        <translation>Tabelle: %1</translation>
    </message>
    <message>
        <source>Row: %1</source>
        <translation>Zeile: %1</translation>
    </message>
    <message>
        <source>Field: %1</source>
        <translation>Feld: %1</translation>
    </message>
    <message>
        <source>Statement: %1</source>
        <translation>Anweisung: %1</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>Ursache: %1</translation>
    </message>
    <message>
        <source>Program: %1 %2</source>
        <translation>Programm: %1 %2</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>What it does</source>
        <translation>Was es tut</translation>
    </message>
    <message>
        <source>Varrowmere copies the tables of Microsoft Access databases (.mdb and .accdb files) into LibreOffice Base documents (.odb), one document for each Access file: every row, the field types closest to Access's, and (unless switched off) keys, autonumbers, indexes and relationships. The document embeds an HSQLDB or a Firebird database, or it is a front end to tables it creates on a PostgreSQL server.</source>
        <translation>Varrowmere kopiert die Tabellen von Microsoft-Access-Datenbanken (.mdb- und .accdb-Dateien) in LibreOffice-Base-Dokumente (.odb), ein Dokument je Access-Datei: jede Zeile, die Feldtypen, die denen von Access am nächsten kommen, und (sofern nicht abgeschaltet) Schlüssel, Autowerte, Indizes und Beziehungen. Das Dokument enthält eine HSQLDB- oder Firebird-Datenbank oder ist die Oberfläche zu Tabellen, die es auf einem PostgreSQL-Server anlegt.</translation>
    </message>
    <message>
        <source>Collect Access files in the list with Add Files, Add Folder (every Access file in a folder and its subfolders), Add Samples, by dropping files or folders on the list, or by naming them on the command line. A file that is listed already is not added again. A file that cannot be converted, such as one protected by a database password or one that is not an Access database, is marked as it is added. Double-click a file for its details; Delete or Remove takes it out of the list, and Edit &gt; Undo Removal puts it back. Then press Start Converting (or Ctrl+Return); Escape stops a run at its next row. While a run goes, where the documents go and what they hold stay as they were at its start. Before a run writes over documents of an earlier one, one question names them: replace them, keep both (the new ones get new names), or skip those files.</source>
        <translation>Sammeln Sie Access-Dateien in der Liste mit „Dateien hinzufügen“, „Ordner hinzufügen“ (jede Access-Datei eines Ordners und seiner Unterordner), „Beispiele hinzufügen“, indem Sie Dateien oder Ordner auf die Liste ziehen, oder indem Sie sie auf der Befehlszeile nennen. Eine Datei, die schon in der Liste steht, kommt nicht noch einmal hinzu. Eine Datei, die sich nicht umwandeln lässt, etwa eine mit Datenbankpasswort oder eine, die keine Access-Datenbank ist, wird beim Hinzufügen markiert. Ein Doppelklick auf eine Datei zeigt ihre Angaben; Entf oder „Entfernen“ nimmt sie aus der Liste, „Bearbeiten &gt; Entfernen rückgängig“ holt sie zurück. Drücken Sie dann „Umwandlung starten“ (oder Strg+Eingabetaste); Escape hält einen Lauf an seiner nächsten Zeile an. Während eines Laufs bleiben Zielordner und Optionen, wie sie bei seinem Start waren. Bevor ein Lauf Dokumente eines früheren überschreibt, nennt eine Frage sie: ersetzen, beide behalten (die neuen bekommen neue Namen) oder diese Dateien überspringen.</translation>
    </message>
    <message>
        <source>Where documents go</source>
        <translation>Wohin die Dokumente kommen</translation>
    </message>
    <message>
        <source>Save documents in this folder: every document is written to the folder in the box (Browse chooses it). Save each document beside its Access file: each document goes to the folder of its Access file.</source>
        <translation>Dokumente in diesem Ordner speichern: jedes Dokument wird in den Ordner im Feld geschrieben („Ordner wählen“ wählt ihn). Jedes Dokument neben seiner Access-Datei speichern: jedes Dokument kommt in den Ordner seiner Access-Datei.</translation>
    </message>
    <message>
        <source>A document takes its Access file's name with .odb in place of .mdb or .accdb. It replaces a Base document of that name only once its file has been converted to the end; a file that is not a Base document, or one of the Access files being converted, is never written over. Two Access files of the same name in one run give NAME.odb and NAME (2).odb.</source>
        <translation>Ein Dokument trägt den Namen seiner Access-Datei mit .odb statt .mdb oder .accdb. Es ersetzt ein Base-Dokument dieses Namens erst, wenn seine Datei bis zum Ende umgewandelt ist; eine Datei, die kein Base-Dokument ist, oder eine der umzuwandelnden Access-Dateien wird nie überschrieben. Zwei Access-Dateien gleichen Namens in einem Lauf ergeben NAME.odb und NAME (2).odb.</translation>
    </message>
    <message>
        <source>Document options</source>
        <translation>Dokumentoptionen</translation>
    </message>
    <message>
        <source>Carry keys, autonumbers and relationships: primary keys, autonumbers (numbering on from the largest stored value), unique and other indexes, required fields, default values and relationships with their cascade rules. A rule that the stored rows break is left out and named, never a row.</source>
        <translation>Schlüssel, Autowerte und Beziehungen übernehmen: Primärschlüssel, Autowerte (die ab dem größten gespeicherten Wert weiterzählen), eindeutige und andere Indizes, Pflichtfelder, Standardwerte und Beziehungen mit ihren Weitergaberegeln. Eine Regel, die die gespeicherten Zeilen verletzen, wird weggelassen und genannt, nie eine Zeile.</translation>
    </message>
    <message>
        <source>Add a key column where a table has none: gives such tables an identity column ID, so that Base can edit them (tables without a key open read-only in Base).</source>
        <translation>Schlüsselspalte ergänzen, wo eine Tabelle keine hat: gibt solchen Tabellen eine Identitätsspalte ID, damit Base sie bearbeiten kann (Tabellen ohne Schlüssel öffnet Base nur zum Lesen).</translation>
    </message>
    <message>
        <source>Numbers and dates as text, as earlier versions wrote them: the older mapping of field types, for documents that must match ones made before.</source>
        <translation>Zahlen und Daten als Text, wie frühere Versionen sie schrieben: die ältere Zuordnung der Feldtypen, für Dokumente, die früher erstellten gleichen müssen.</translation>
    </message>
    <message>
        <source>Carry pictures, files and attachments: binary and OLE Object fields, with pictures and packaged files unwrapped, and attachment and multi-value fields as tables of their own.</source>
        <translation>Bilder, Dateien und Anlagen übernehmen: Binär- und OLE-Objekt-Felder, Bilder und verpackte Dateien ausgepackt, und Anlage- und mehrwertige Felder als eigene Tabellen.</translation>
    </message>
    <message>
        <source>Carry saved queries: select, union and crosstab queries become queries of the document.</source>
        <translation>Gespeicherte Abfragen übernehmen: Auswahl-, Union- und Kreuztabellenabfragen werden Abfragen des Dokuments.</translation>
    </message>
    <message>
        <source>Database engine in the document: HSQLDB (LibreOffice needs Java for it), Firebird (LibreOffice 6.1 or later), or a PostgreSQL server, whose host, port, database and user are then asked for; the password comes from ~/.pgpass or PGPASSWORD, never from the document.</source>
        <translation>Datenbankmodul im Dokument: HSQLDB (LibreOffice braucht dafür Java), Firebird (LibreOffice 6.1 oder neuer) oder ein PostgreSQL-Server, nach dessen Rechner, Port, Datenbank und Benutzer dann gefragt wird; das Passwort kommt aus ~/.pgpass oder PGPASSWORD, nie aus dem Dokument.</translation>
    </message>
    <message>
        <source>SQL Preview</source>
        <translation>SQL-Vorschau</translation>
    </message>
    <message>
        <source>With Review the SQL statements on, the statements of each file (or each table) are shown before they run. Rows can be browsed, searched, edited (double-click or Enter), ticked (Copy SQL then copies only those), found and replaced, and run with Execute SQL (Stop SQL halts the run; Execute SQL goes on from there). A statement the database rejects is selected and its message shown. Skip Table leaves the table shown out of the document, Skip File writes no document for the file and goes on with the next, Stop Converting (or closing the window) ends the run without writing this file's document. The preview works for tables of any size.</source>
        <translation>Ist „SQL-Anweisungen vor dem Ausführen prüfen“ an, werden die Anweisungen jeder Datei (oder jeder Tabelle) vor dem Ausführen gezeigt. Die Zeilen lassen sich durchblättern, durchsuchen, bearbeiten (Doppelklick oder Eingabetaste), ankreuzen („SQL kopieren“ kopiert dann nur diese), suchen und ersetzen und mit „SQL ausführen“ ausführen („SQL anhalten“ hält den Lauf an; „SQL ausführen“ fährt dort fort). Eine Anweisung, die die Datenbank ablehnt, wird ausgewählt und ihre Meldung gezeigt. „Tabelle überspringen“ lässt die gezeigte Tabelle im Dokument weg, „Datei überspringen“ schreibt für die Datei kein Dokument und fährt mit der nächsten fort, „Umwandlung beenden“ (oder das Schließen des Fensters) beendet den Lauf, ohne das Dokument dieser Datei zu schreiben. Die Vorschau taugt für Tabellen jeder Größe.</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>Questions and reports of failures go to Team Quenlow: %1 or %2.</source>
        <translation>Fragen und Fehlerberichte an Team Quenlow: %1 oder %2.</translation>
    </message>
    <message>
        <source>The Status column follows the run. When it ends, the Results window lists every file with its outcome: converted, converted with notes, damaged, refused, failed, skipped or stopped. Select a file to read its notes (tables that Base opens read-only, fields and queries not carried, rejected rows); Open Folder and Open in LibreOffice open a written document.</source>
        <translation>Die Spalte Status folgt der Umwandlung. Wenn sie endet, führt das Fenster Ergebnisse jede Datei mit ihrem Ergebnis auf: umgewandelt, mit Hinweisen umgewandelt, beschädigt, abgelehnt, fehlgeschlagen, übersprungen oder angehalten. Eine Datei auswählen, um ihre Hinweise zu lesen (Tabellen, die Base schreibgeschützt öffnet, nicht übernommene Felder und Abfragen, abgelehnte Zeilen); Ordner öffnen und In LibreOffice öffnen öffnen ein geschriebenes Dokument.</translation>
    </message>
</context>
<context>
    <name>OutputOptions</name>
    <message>
        <source>Where documents go</source>
        <translation>Wohin die Dokumente kommen</translation>
    </message>
    <message>
        <source>Save documents in this f&amp;older:</source>
        <translation>Dokumente in diesem Ordner &amp;speichern:</translation>
    </message>
    <message>
        <source>&amp;Browse…</source>
        <translation>Ordner &amp;wählen …</translation>
    </message>
    <message>
        <source>Choose the folder the documents are saved in</source>
        <translation>Den Ordner wählen, in dem die Dokumente gespeichert werden</translation>
    </message>
    <message>
        <source>Save each document beside its &amp;Access file</source>
        <translation>Jedes Dokument neben seiner &amp;Access-Datei speichern</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Carry &amp;keys, autonumbers and relationships</source>
        <translation>Schlüssel, Au&amp;towerte und Beziehungen übernehmen</translation>
    </message>
    <message>
        <source>Add a key col&amp;umn where a table has none</source>
        <translation>Schlüsselspalte er&amp;gänzen, wo eine Tabelle keine hat</translation>
    </message>
    <message>
        <source>&amp;Numbers and dates as text, as earlier versions wrote them</source>
        <translation>&amp;Zahlen und Daten als Text, wie frühere Versionen sie schrieben</translation>
    </message>
    <message>
        <source>Carry &amp;pictures, files and attachments</source>
        <translation>Bilder, Dateien und Anlagen über&amp;nehmen</translation>
    </message>
    <message>
        <source>Carry saved &amp;queries</source>
        <translation>Gespeicherte Ab&amp;fragen übernehmen</translation>
    </message>
    <message>
        <source>Make a for&amp;m for each table</source>
        <translation>Für jede Tabelle ein For&amp;mular anlegen</translation>
    </message>
    <message>
        <source>Each table gets a form of its own in the document, one labelled field per column, to type into at once</source>
        <translation>Jede Tabelle bekommt im Dokument ein eigenes Formular mit einem beschrifteten Feld je Spalte, zum sofortigen Eingeben</translation>
    </message>
    <message>
        <source>Carry the &amp;VBA code into a Basic library</source>
        <translation>&amp;VBA-Code in eine Basic-Bibliothek übernehmen</translation>
    </message>
    <message>
        <source>The code of the file&apos;s modules, forms and reports goes into a Basic library of the document, for porting; it never runs by itself</source>
        <translation>Der Code der Module, Formulare und Berichte der Datei kommt zum Portieren in eine Basic-Bibliothek des Dokuments; er läuft nie von selbst</translation>
    </message>
    <message>
        <source>Database &amp;engine in the document:</source>
        <translation>Datenbank&amp;modul im Dokument:</translation>
    </message>
    <message>
        <source>HSQLDB (needs Java in LibreOffice)</source>
        <translation>HSQLDB (braucht Java in LibreOffice)</translation>
    </message>
    <message>
        <source>Firebird (LibreOffice 6.1 or later)</source>
        <translation>Firebird (LibreOffice 6.1 oder neuer)</translation>
    </message>
    <message>
        <source>PostgreSQL server…</source>
        <translation>PostgreSQL-Server …</translation>
    </message>
    <message>
        <source>SQL Preview</source>
        <translation>SQL-Vorschau</translation>
    </message>
    <message>
        <source>Revie&amp;w the SQL statements before they run, to check or change them</source>
        <translation>SQL-Anweisungen vor dem Ausführen &amp;prüfen oder ändern</translation>
    </message>
    <message>
        <source>Once for each f&amp;ile</source>
        <translation>Einmal &amp;je Datei</translation>
    </message>
    <message>
        <source>Once for each &amp;table</source>
        <translation>E&amp;inmal je Tabelle</translation>
    </message>
    <message>
        <source>The folder the documents are saved in; a folder that does not exist is offered to be made at the start</source>
        <translation>Der Ordner, in dem die Dokumente gespeichert werden; einen Ordner, den es nicht gibt, bietet der Start an anzulegen</translation>
    </message>
    <message>
        <source>Each document goes to the folder of its Access file, named after it</source>
        <translation>Jedes Dokument kommt in den Ordner seiner Access-Datei, benannt nach ihr</translation>
    </message>
    <message>
        <source>Primary keys, autonumbers, indexes, required fields, defaults and relationships come along, so that Base can edit the tables</source>
        <translation>Primärschlüssel, Autowerte, Indizes, Pflichtfelder, Standardwerte und Beziehungen kommen mit, damit Base die Tabellen bearbeiten kann</translation>
    </message>
    <message>
        <source>A table without a primary key gets an autonumber column &quot;ID&quot;, so that Base can edit it</source>
        <translation>Eine Tabelle ohne Primärschlüssel bekommt eine Autowert-Spalte „ID“, damit Base sie bearbeiten kann</translation>
    </message>
    <message>
        <source>Numbers and dates become text columns, as earlier versions wrote them; off, each field gets the column closest to its Access type</source>
        <translation>Zahlen und Datumswerte werden Textspalten, wie frühere Versionen sie schrieben; aus, bekommt jedes Feld die Spalte, die seinem Access-Typ am nächsten kommt</translation>
    </message>
    <message>
        <source>OLE Object, binary and attachment fields come along (pictures and files unwrapped); off, they are left out</source>
        <translation>OLE-Objekt-, Binär- und Anlagefelder kommen mit (Bilder und Dateien ausgepackt); aus, werden sie weggelassen</translation>
    </message>
    <message>
        <source>Saved select, union and crosstab queries become queries of the document</source>
        <translation>Gespeicherte Auswahl-, Union- und Kreuztabellenabfragen werden Abfragen des Dokuments</translation>
    </message>
    <message>
        <source>HSQLDB opens in every LibreOffice with Java; Firebird needs no Java (LibreOffice 6.1 or later); a PostgreSQL server lets several people work in the data at once</source>
        <translation>HSQLDB öffnet sich in jedem LibreOffice mit Java; Firebird braucht kein Java (LibreOffice 6.1 oder neuer); ein PostgreSQL-Server lässt mehrere Personen zugleich mit den Daten arbeiten</translation>
    </message>
    <message>
        <source>Shows the SQL statements before they run, to read, change, search or skip them</source>
        <translation>Zeigt die SQL-Anweisungen, bevor sie ausgeführt werden, um sie zu lesen, zu ändern, zu durchsuchen oder zu überspringen</translation>
    </message>
    <message>
        <source>One preview with all statements of a file</source>
        <translation>Eine Vorschau mit allen Anweisungen einer Datei</translation>
    </message>
    <message>
        <source>One preview for each table, before its rows go in</source>
        <translation>Eine Vorschau für jede Tabelle, bevor ihre Zeilen hineinkommen</translation>
    </message>
</context>
<context>
    <name>SampleFiles</name>
    <message>
        <source>Would you like to open the folder where the sample files are stored, to look at them before converting them?</source>
        <translation>Möchten Sie den Ordner mit den Beispieldateien öffnen, um sie vor dem Umwandeln anzusehen?</translation>
    </message>
</context>
<context>
    <name>ServerOptions</name>
    <message>
        <source>PostgreSQL server</source>
        <translation>PostgreSQL-Server</translation>
    </message>
    <message>
        <source>host name, or socket folder such as /var/run/postgresql</source>
        <translation>Rechnername oder Socket-Ordner wie /var/run/postgresql</translation>
    </message>
    <message>
        <source>Test connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Rechner:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Datenbank:</translation>
    </message>
    <message>
        <source>User (password from ~/.pgpass or PGPASSWORD):</source>
        <translation>Benutzer (Passwort aus ~/.pgpass oder PGPASSWORD):</translation>
    </message>
</context>
<context>
    <name>varrowmere::EditStatementDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit statement %1 – %2</source>
        <translation>Anweisung %1 bearbeiten – %2</translation>
    </message>
</context>
<context>
    <name>varrowmere::ErrorReportBox</name>
    <message>
        <source>The program met a failure it did not expect. The details say where; Help names where to send them.</source>
        <translation>Im Programm ist ein unerwarteter Fehler aufgetreten. Die Details sagen, wo; die Hilfe nennt, wohin sie zu senden sind.</translation>
    </message>
    <message>
        <source>&amp;Copy details</source>
        <translation>Details &amp;kopieren</translation>
    </message>
</context>
<context>
    <name>varrowmere::FileListView</name>
    <message>
        <source>Access file</source>
        <translation>Access-Datei</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Will not convert</source>
        <translation>Wird nicht umgewandelt</translation>
    </message>
    <message>
        <source>&amp;Remove from list</source>
        <translation>Aus der Liste &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Undo Removal</source>
        <translation>Entfernen &amp;rückgängig</translation>
    </message>
</context>
<context>
    <name>varrowmere::FindReplaceDialog</name>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole words only</source>
        <translation>Nur ganze Wör&amp;ter</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>Find and Replace – %1</source>
        <translation>Suchen und Ersetzen – %1</translation>
    </message>
    <message>
        <source>The list is empty.</source>
        <translation>Die Liste ist leer.</translation>
    </message>
    <message>
        <source>Type the text to find.</source>
        <translation>Geben Sie den zu suchenden Text ein.</translation>
    </message>
    <message>
        <source>"%1" was not found.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Found in statement %1.</source>
        <translation>Gefunden in Anweisung %1.</translation>
    </message>
    <message>
        <source>Statement %1 has run already and can no longer be changed.</source>
        <translation>Anweisung %1 wurde schon ausgeführt und kann nicht mehr geändert werden.</translation>
    </message>
    <message>
        <source>Replaced 1 occurrence in statement %1.</source>
        <translation>1 Vorkommen in Anweisung %1 ersetzt.</translation>
    </message>
    <message>
        <source> Next: statement %1.</source>
        <translation> Nächstes: Anweisung %1.</translation>
    </message>
    <message>
        <source>Replaced 1 occurrence in 1 statement.</source>
        <translation>1 Vorkommen in 1 Anweisung ersetzt.</translation>
    </message>
    <message numerus="yes">
        <source>Replaced %n occurrences in 1 statement.</source>
        <translation><numerusform>%n Vorkommen in 1 Anweisung ersetzt.</numerusform><numerusform>%n Vorkommen in 1 Anweisung ersetzt.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Replaced %1 occurrences in %n statements.</source>
        <translation><numerusform>%1 Vorkommen in %n Anweisung ersetzt.</numerusform><numerusform>%1 Vorkommen in %n Anweisungen ersetzt.</numerusform></translation>
    </message>
</context>
<context>
    <name>varrowmere::HelpWindow</name>
    <message>
        <source>Help – %1</source>
        <translation>Hilfe – %1</translation>
    </message>
</context>
<context>
    <name>varrowmere::MainWindow</name>
    <message>
        <source>Password needed</source>
        <translation>Kennwort erforderlich</translation>
    </message>
    <message>
        <source>%1 is protected by a password. Enter its password, or Cancel to pass over the file:</source>
        <translation>%1 ist durch ein Kennwort geschützt. Geben Sie das Kennwort ein, oder Abbrechen, um die Datei auszulassen:</translation>
    </message>
    <message>
        <source>Wrong password for %1. Enter its password again, or Cancel to pass over the file:</source>
        <translation>Falsches Kennwort für %1. Geben Sie das Kennwort erneut ein, oder Abbrechen, um die Datei auszulassen:</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Drop Access files or folders here. Drag an entry up or down to change the order; Delete or the context menu removes it.</source>
        <translation>Access-Dateien oder Ordner hierher ziehen. Einen Eintrag nach oben oder unten ziehen, um die Reihenfolge zu ändern; Entf oder das Kontextmenü entfernt ihn.</translation>
    </message>
    <message>
        <source>Add &amp;Files…</source>
        <translation>&amp;Dateien hinzufügen …</translation>
    </message>
    <message>
        <source>Add Fol&amp;der…</source>
        <translation>&amp;Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Adds every Access file in a folder and its subfolders</source>
        <translation>Fügt jede Access-Datei eines Ordners und seiner Unterordner hinzu</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Clear &amp;List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Add &amp;Samples</source>
        <translation>&amp;Beispiele hinzufügen</translation>
    </message>
    <message>
        <source>Adds the sample Access files that come with the program</source>
        <translation>Fügt die Access-Beispieldateien des Programms hinzu</translation>
    </message>
    <message>
        <source>Start &amp;Converting</source>
        <translation>&amp;Umwandlung starten</translation>
    </message>
    <message>
        <source>Adding files</source>
        <translation>Das Hinzufügen von Dateien</translation>
    </message>
    <message>
        <source>Showing the help</source>
        <translation>Das Anzeigen der Hilfe</translation>
    </message>
    <message>
        <source>Adding a folder</source>
        <translation>Das Hinzufügen eines Ordners</translation>
    </message>
    <message>
        <source>Removing a file from the list</source>
        <translation>Das Entfernen einer Datei aus der Liste</translation>
    </message>
    <message>
        <source>Starting the conversion</source>
        <translation>Das Starten der Umwandlung</translation>
    </message>
    <message>
        <source>Clearing the list</source>
        <translation>Das Leeren der Liste</translation>
    </message>
    <message>
        <source>Adding the sample files</source>
        <translation>Das Hinzufügen der Beispieldateien</translation>
    </message>
    <message>
        <source>Your choice cannot be saved for the next start (%1). It holds until the program is closed.</source>
        <translation>Ihre Wahl kann nicht für den nächsten Start gespeichert werden (%1). Sie gilt, bis das Programm geschlossen wird.</translation>
    </message>
    <message>
        <source>Some saved options could not be read; they start as they would the first time:
%1</source>
        <translation>Einige gespeicherte Optionen konnten nicht gelesen werden; sie beginnen wie beim ersten Start:
%1</translation>
    </message>
    <message>
        <source>Add Access files</source>
        <translation>Access-Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Access databases (*.mdb *.accdb)</source>
        <translation>Access-Datenbanken (*.mdb *.accdb)</translation>
    </message>
    <message>
        <source>Choose a folder to add its Access files (subfolders included)</source>
        <translation>Einen Ordner wählen, um seine Access-Dateien hinzuzufügen (mit Unterordnern)</translation>
    </message>
    <message>
        <source>Adding the dropped files</source>
        <translation>Das Hinzufügen der abgelegten Dateien</translation>
    </message>
    <message>
        <source>Waiting for the SQL Preview</source>
        <translation>Warten auf die SQL-Vorschau</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Recent Files</source>
        <translation>&amp;Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Recent F&amp;olders</source>
        <translation>Zuletzt verwendete &amp;Ordner</translation>
    </message>
    <message>
        <source>S&amp;top Converting</source>
        <translation>Umwandlung &amp;anhalten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo Removal</source>
        <translation>Entfernen &amp;rückgängig</translation>
    </message>
    <message>
        <source>File &amp;Details…</source>
        <translation>&amp;Angaben zur Datei …</translation>
    </message>
    <message>
        <source>&amp;Remove from List</source>
        <translation>Aus der Liste &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>When &amp;Documents Exist Already</source>
        <translation>Wenn &amp;Dokumente schon vorhanden sind</translation>
    </message>
    <message>
        <source>&amp;Ask Each Time</source>
        <translation>Jedes Mal &amp;fragen</translation>
    </message>
    <message>
        <source>&amp;Replace Them</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Keep Both (the New Ones Get New Names)</source>
        <translation>&amp;Beide behalten (die neuen bekommen neue Namen)</translation>
    </message>
    <message>
        <source>&amp;Skip Those Files</source>
        <translation>Diese Dateien ü&amp;berspringen</translation>
    </message>
    <message>
        <source>Show the Last &amp;Results</source>
        <translation>Letzte &amp;Ergebnisse zeigen</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation>Ü&amp;ber %1</translation>
    </message>
    <message>
        <source>Showing the About box</source>
        <translation>Das Anzeigen des Fensters „Über“</translation>
    </message>
    <message>
        <source>Removes the chosen file from the list (Delete); Edit &gt; Undo Removal puts it back</source>
        <translation>Nimmt die gewählte Datei aus der Liste (Entf); „Bearbeiten &gt; Entfernen rückgängig“ holt sie zurück</translation>
    </message>
    <message>
        <source>Empties the list; Edit &gt; Undo Removal puts the files back</source>
        <translation>Leert die Liste; „Bearbeiten &gt; Entfernen rückgängig“ holt die Dateien zurück</translation>
    </message>
    <message>
        <source>Converts every file of the list (Ctrl+Return)</source>
        <translation>Wandelt jede Datei der Liste um (Strg+Eingabetaste)</translation>
    </message>
    <message>
        <source>How the program works (F1)</source>
        <translation>Wie das Programm arbeitet (F1)</translation>
    </message>
    <message>
        <source>Adding a recent file</source>
        <translation>Das Hinzufügen einer zuletzt verwendeten Datei</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>&amp;Clear This List</source>
        <translation>Diese Liste &amp;leeren</translation>
    </message>
    <message>
        <source>The folder “%1” is no longer there.</source>
        <translation>Den Ordner „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>Die Datei „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>The file is no longer there.</source>
        <translation>Die Datei gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Größe: %1</translation>
    </message>
    <message>
        <source>Changed: %1</source>
        <translation>Geändert: %1</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>Will not be converted: %1</source>
        <translation>Wird nicht umgewandelt: %1</translation>
    </message>
    <message>
        <source>Last run: %1</source>
        <translation>Letzter Lauf: %1</translation>
    </message>
    <message>
        <source>File Details – %1</source>
        <translation>Angaben zur Datei – %1</translation>
    </message>
    <message>
        <source>“%1” is a file, not a folder. Choose the folder the documents are saved in.</source>
        <translation>„%1“ ist eine Datei, kein Ordner. Wählen Sie den Ordner, in dem die Dokumente gespeichert werden.</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist. Create it?</source>
        <translation>Den Ordner „%1“ gibt es nicht. Soll er angelegt werden?</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be created. Choose another folder.</source>
        <translation>Der Ordner „%1“ lässt sich nicht anlegen. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>1 document from an earlier run would be replaced:</source>
        <translation>1 Dokument eines früheren Laufs würde ersetzt:</translation>
    </message>
    <message numerus="yes">
        <source>%n documents from an earlier run would be replaced:</source>
        <translation><numerusform>%n Dokument eines früheren Laufs würde ersetzt:</numerusform><numerusform>%n Dokumente eines früheren Laufs würden ersetzt:</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation><numerusform>und %n weiteres</numerusform><numerusform>und %n weitere</numerusform></translation>
    </message>
    <message>
        <source>Replace them, keep both (the new document gets another name, such as “%1”), or skip the files whose documents exist?</source>
        <translation>Ersetzen, beide behalten (das neue Dokument bekommt einen anderen Namen, etwa „%1“) oder die Dateien überspringen, deren Dokumente es schon gibt?</translation>
    </message>
    <message>
        <source>The list is empty. Add Access files first (File &gt; Add Files).</source>
        <translation>Die Liste ist leer. Fügen Sie zuerst Access-Dateien hinzu (Datei &gt; Dateien hinzufügen).</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist. Choose another folder, or create it.</source>
        <translation>Den Ordner „%1“ gibt es nicht. Wählen Sie einen anderen Ordner, oder legen Sie ihn an.</translation>
    </message>
    <message>
        <source>Converting %1…</source>
        <translation>%1 wird umgewandelt …</translation>
    </message>
    <message>
        <source>Converting table %1 of %2…</source>
        <translation>Tabelle %1 aus %2 wird umgewandelt …</translation>
    </message>
    <message>
        <source>Row %1 of %2 in table %3 of %4</source>
        <translation>Zeile %1 von %2 in Tabelle %3 aus %4</translation>
    </message>
    <message>
        <source> (the statement list holds %1 MB of binary values; showing it takes a while)</source>
        <translation> (die Anweisungsliste enthält %1 MB Binärwerte; sie zu zeigen dauert eine Weile)</translation>
    </message>
    <message>
        <source>%1 %2

Moves Microsoft Access databases (.mdb, .accdb) into LibreOffice Base documents.

It works with:
• HSQLDB 1.8 (HSQLDB licence, BSD style), in a Java runtime (GPL 2 with the Classpath Exception)
• Firebird 3 (Initial Developer&apos;s Public Licence and InterBase Public Licence)
• PostgreSQL&apos;s libpq (PostgreSQL Licence)
• Qt 6 (GNU LGPL 3)
• libzip (BSD 3-clause licence)
• OpenSSL&apos;s libcrypto (Apache License 2.0)</source>
        <translation>%1 %2

Überträgt Microsoft-Access-Datenbanken (.mdb, .accdb) in LibreOffice-Base-Dokumente.

Es arbeitet mit:
• HSQLDB 1.8 (HSQLDB-Lizenz, BSD-artig), in einer Java-Laufzeitumgebung (GPL 2 mit Classpath-Ausnahme)
• Firebird 3 (Initial Developer&apos;s Public Licence und InterBase Public Licence)
• libpq von PostgreSQL (PostgreSQL-Lizenz)
• Qt 6 (GNU LGPL 3)
• libzip (BSD-Lizenz mit 3 Klauseln)
• libcrypto von OpenSSL (Apache License 2.0)</translation>
    </message>
</context>
<context>
    <name>varrowmere::SqlPreviewDialog</name>
    <message>
        <source>&amp;Stop Converting</source>
        <translation>Umwandlung &amp;beenden</translation>
    </message>
    <message>
        <source>Ends the conversion: no document is written for this file, nor for the files after it</source>
        <translation>Beendet die Umwandlung: für diese Datei wird kein Dokument geschrieben, auch nicht für die folgenden Dateien</translation>
    </message>
    <message>
        <source>Skip Fi&amp;le</source>
        <translation>&amp;Datei überspringen</translation>
    </message>
    <message>
        <source>Writes no document for this file and goes on with the next file</source>
        <translation>Schreibt für diese Datei kein Dokument und fährt mit der nächsten Datei fort</translation>
    </message>
    <message>
        <source>Skip T&amp;able</source>
        <translation>Tabe&amp;lle überspringen</translation>
    </message>
    <message>
        <source>Leaves this table out of the document (what of it ran is taken out again) and goes on with the next table</source>
        <translation>Lässt diese Tabelle im Dokument weg (was von ihr schon ausgeführt wurde, wird wieder entfernt) und fährt mit der nächsten Tabelle fort</translation>
    </message>
    <message>
        <source>&amp;Execute SQL</source>
        <translation>SQL &amp;ausführen</translation>
    </message>
    <message>
        <source>&amp;Find and Replace…</source>
        <translation>&amp;Suchen und Ersetzen …</translation>
    </message>
    <message>
        <source>&amp;Copy SQL</source>
        <translation>SQL &amp;kopieren</translation>
    </message>
    <message>
        <source>Copies the ticked statements, or all of them when none is ticked</source>
        <translation>Kopiert die angekreuzten Anweisungen, oder alle, wenn keine angekreuzt ist</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>&amp;Jump to Error</source>
        <translation>Zum &amp;Fehler springen</translation>
    </message>
    <message>
        <source>Copy E&amp;rror</source>
        <translation>Fehler k&amp;opieren</translation>
    </message>
    <message>
        <source>&amp;Mail Error…</source>
        <translation>Fehler &amp;mailen …</translation>
    </message>
    <message>
        <source>Field &amp;Types…</source>
        <translation>Feld&amp;typen …</translation>
    </message>
    <message>
        <source>Shows each field's Access type beside its column's</source>
        <translation>Zeigt den Access-Typ jedes Feldes neben dem seiner Spalte</translation>
    </message>
    <message>
        <source>Editing a statement</source>
        <translation>Das Bearbeiten einer Anweisung</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Table: %1</source>
        <translation>Tabelle: %1</translation>
    </message>
    <message>
        <source>table %1</source>
        <translation>Tabelle %1</translation>
    </message>
    <message>
        <source>table %1 of %2</source>
        <translation>Tabelle %1 von %2</translation>
    </message>
    <message>
        <source>SQL Preview – %1</source>
        <translation>SQL-Vorschau – %1</translation>
    </message>
    <message>
        <source>SQL Preview: %1 – %2</source>
        <translation>SQL-Vorschau: %1 – %2</translation>
    </message>
    <message>
        <source>Please wait.. Processing row: %1 of %2</source>
        <translation>Bitte warten … Zeile %1 von %2</translation>
    </message>
    <message>
        <source>Sto&amp;p SQL</source>
        <translation>SQL an&amp;halten</translation>
    </message>
    <message>
        <source>Stops after the statements in hand; Execute SQL goes on from there</source>
        <translation>Hält nach den laufenden Anweisungen an; „SQL ausführen“ fährt dort fort</translation>
    </message>
    <message>
        <source>Stopped after row %1 of %2; Execute SQL goes on from there.</source>
        <translation>Nach Zeile %1 von %2 angehalten; „SQL ausführen“ fährt dort fort.</translation>
    </message>
    <message>
        <source>No SQL to run.</source>
        <translation>Keine SQL-Anweisung auszuführen.</translation>
    </message>
    <message>
        <source>Running a statement</source>
        <translation>Das Ausführen einer Anweisung</translation>
    </message>
    <message>
        <source>The database rejected statement %1. Its message is shown under the list; mend the statement (double-click it) and run again.</source>
        <translation>Die Datenbank hat Anweisung %1 abgelehnt. Ihre Meldung steht unter der Liste; berichtigen Sie die Anweisung (Doppelklick) und führen Sie sie erneut aus.</translation>
    </message>
    <message>
        <source>The statements have been copied to the clipboard.</source>
        <translation>Die Anweisungen wurden in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>The error message has been copied to the clipboard.</source>
        <translation>Die Fehlermeldung wurde in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>No mail program could be opened. The error message can be copied with "Copy Error".</source>
        <translation>Es konnte kein E-Mail-Programm geöffnet werden. Die Fehlermeldung lässt sich mit „Fehler kopieren“ kopieren.</translation>
    </message>
    <message>
        <source>Row %1 has already run in the document and can no longer be changed.</source>
        <translation>Zeile %1 wurde im Dokument schon ausgeführt und kann nicht mehr geändert werden.</translation>
    </message>
</context>
<context>
    <name>varrowmere::StatementListModel</name>
    <message>
        <source>Saved query "%1": </source>
        <translation>Gespeicherte Abfrage „%1“: </translation>
    </message>
    <message>
        <source>&lt;b&gt;Changed in this window&lt;/b&gt;</source>
        <translation>&lt;b&gt;In diesem Fenster geändert&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Has run in the document&lt;/b&gt;</source>
        <translation>&lt;b&gt;Im Dokument ausgeführt&lt;/b&gt;</translation>
    </message>
    <message>
        <source>SQL statements (ticked rows are what Copy SQL copies; changed rows are bold)</source>
        <translation>SQL-Anweisungen (angekreuzte Zeilen kopiert „SQL kopieren“; geänderte Zeilen sind fett)</translation>
    </message>
</context>
<context>
    <name>varrowmere::TypeMappingDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Field types – %1</source>
        <translation>Feldtypen – %1</translation>
    </message>
</context>
<context>
    <name>RunResults</name>
    <message>
        <source>Table %1</source>
        <translation>Tabelle %1</translation>
    </message>
    <message>
        <source>Forms, reports, macros and modules not carried</source>
        <translation>Nicht übernommene Formulare, Berichte, Makros und Module</translation>
    </message>
    <message>
        <source>Visual Basic code carried into the document&apos;s Basic library</source>
        <translation>In die Basic-Bibliothek des Dokuments übernommener Visual-Basic-Code</translation>
    </message>
    <message>
        <source>Document renamed</source>
        <translation>Dokument umbenannt</translation>
    </message>
    <message>
        <source>Names changed in the document</source>
        <translation>Im Dokument geänderte Namen</translation>
    </message>
    <message>
        <source>Values changed</source>
        <translation>Geänderte Werte</translation>
    </message>
    <message>
        <source>Fields not carried</source>
        <translation>Nicht übernommene Felder</translation>
    </message>
    <message>
        <source>Queries not carried</source>
        <translation>Nicht übernommene Abfragen</translation>
    </message>
    <message>
        <source>Tables without a primary key (Base opens them read-only)</source>
        <translation>Tabellen ohne Primärschlüssel (Base öffnet sie schreibgeschützt)</translation>
    </message>
    <message>
        <source>Tables skipped in the SQL Preview</source>
        <translation>In der SQL-Vorschau übersprungene Tabellen</translation>
    </message>
    <message>
        <source>Keys, indexes and rules not carried</source>
        <translation>Nicht übernommene Schlüssel, Indizes und Regeln</translation>
    </message>
    <message>
        <source>Other notes</source>
        <translation>Weitere Hinweise</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Umgewandelt</translation>
    </message>
    <message>
        <source>Converted with notes</source>
        <translation>Mit Hinweisen umgewandelt</translation>
    </message>
    <message>
        <source>Damaged</source>
        <translation>Beschädigt</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Converting…</source>
        <translation>Wird umgewandelt …</translation>
    </message>
    <message>
        <source>Documents written: %1 of %2 files.</source>
        <translation>Geschriebene Dokumente: %1 von %2 Dateien.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The run was stopped.</source>
        <translation>Die Umwandlung wurde angehalten.</translation>
    </message>
    <message>
        <source>Outcome: %1</source>
        <translation>Ergebnis: %1</translation>
    </message>
    <message>
        <source>Document: %1</source>
        <translation>Dokument: %1</translation>
    </message>
    <message>
        <source>Not converted: the run ended before this file.</source>
        <translation>Nicht umgewandelt: Die Umwandlung endete vor dieser Datei.</translation>
    </message>
    <message>
        <source>Not converted: the run was stopped within this file.</source>
        <translation>Nicht umgewandelt: Die Umwandlung wurde in dieser Datei angehalten.</translation>
    </message>
    <message>
        <source>No document was written.</source>
        <translation>Es wurde kein Dokument geschrieben.</translation>
    </message>
    <message>
        <source>Problems:</source>
        <translation>Probleme:</translation>
    </message>
    <message>
        <source>Notes: %1 (listed in the results)</source>
        <translation>Hinweise: %1 (in den Ergebnissen aufgeführt)</translation>
    </message>
</context>
<context>
    <name>varrowmere::ResultsView</name>
    <message>
        <source>Results – %1</source>
        <translation>Ergebnisse – %1</translation>
    </message>
    <message>
        <source>Access file</source>
        <translation>Access-Datei</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Open &amp;Folder</source>
        <translation>&amp;Ordner öffnen</translation>
    </message>
    <message>
        <source>Open in &amp;LibreOffice</source>
        <translation>In &amp;LibreOffice öffnen</translation>
    </message>
    <message>
        <source>Save &amp;Report…</source>
        <translation>&amp;Bericht speichern…</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>JSON report (*.json)</source>
        <translation>JSON-Bericht (*.json)</translation>
    </message>
    <message>
        <source>The report could not be saved to %1: %2</source>
        <translation>Der Bericht konnte nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation>Der Ordner %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The document %1 is no longer there.</source>
        <translation>Das Dokument %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>LibreOffice could not be started to open %1. Is it installed?</source>
        <translation>LibreOffice konnte nicht gestartet werden, um %1 zu öffnen. Ist es installiert?</translation>
    </message>
</context>
</TS>