// German texts of the plug-in: batch questions, the captions of the configuration, family-table
// and sheet choice dialogs, and the caption and answers of the update check.
#include <vex_string_table.h>

// German texts under the same ids as the English and French tables, with 16 and 24 to 38 absent.
// Text 1 is split into two adjacent literals. The compiler joins them into one string, so the
// entry still holds a single text with no break between "gelöscht" and "werden". Text 2 keeps its
// one %s for the file name. Ids 10 and 15 share "Veröffentlichen", and the {0, nullptr} entry
// stays last to close the table.
extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {1,
     "In dieser Sitzung ist ein Modell geöffnet. Soll es vor der Stapelveröffentlichung gelöscht "
     "werden?"},
    {2, "Die Datei %s existiert bereits. Möchten Sie sie ersetzen?"},
    {3, "Familientabellen-Instanzen"},
    {4, "Wählen Sie die zu veröffentlichenden Instanzen der Familientabelle."},
    {5, "Nur die aktuelle Instanz veröffentlichen"},
    {6, "Die ausgewählten Instanzen veröffentlichen"},
    {7, "Alle auswählen"},
    {8, "Auswahl aufheben"},
    {9, "Meine Auswahl merken"},
    {10, "Veröffentlichen"},
    {11, "Zeichnungsblätter"},
    {12, "Wählen Sie die zu veröffentlichenden Zeichnungsblätter."},
    {13, "Nur das aktuelle Blatt veröffentlichen"},
    {14, "Die ausgewählten Blätter veröffentlichen"},
    {15, "Veröffentlichen"},
    {17, "Konfigurationen"},
    {18, "Wählen Sie die zu veröffentlichenden Instanzen und vereinfachten Darstellungen."},
    {19, "Nur die aktuelle Konfiguration veröffentlichen"},
    {20, "Die ausgewählten Konfigurationen veröffentlichen"},
    {21, "Ihre Version von Vextra ist aktuell."},
    {22, "Vextra-Aktualisierung"},
    {23, "Die Suche nach Aktualisierungen ist fehlgeschlagen. Versuchen Sie es später erneut."},
    {39, "Abbrechen"},
    {40, "Vereinfachte Darstellungen"},
    {41, "Wählen Sie die zu veröffentlichenden vereinfachten Darstellungen."},
    {42, "Nur die aktuelle Darstellung veröffentlichen"},
    {43, "Die ausgewählten Darstellungen veröffentlichen"},
    {0, nullptr}};
