// French texts of the plug-in: batch questions, the captions of the configuration, family-table
// and sheet choice dialogs, and the caption and answers of the update check.
#include <vex_string_table.h>

// French texts under the same ids as the English table, id for id, with 16 and 24 to 38 absent
// here too. Ids 10 and 15 both read "Publier". Text 2 keeps the single %s of the English text for
// the file name. Text 1 is written over two source lines, but it is one literal, so it is still
// one entry. As in every language's table, the {0, nullptr} entry closes the list and is the last
// one.
extern "C" VEX_STRING_TABLE_EXPORT const VexStringTableEntry vex_string_table[] = {
    {1,
     "Un modèle est ouvert dans cette session. Faut-il l'effacer avant la publication par lots ?"},
    {2, "Le fichier %s existe déjà. Voulez-vous le remplacer ?"},
    {3, "Instances de la table de famille"},
    {4, "Choisissez les instances de la table de famille à publier."},
    {5, "Publier uniquement l'instance courante"},
    {6, "Publier les instances sélectionnées"},
    {7, "Tout sélectionner"},
    {8, "Tout désélectionner"},
    {9, "Mémoriser mon choix"},
    {10, "Publier"},
    {11, "Feuilles de dessin"},
    {12, "Choisissez les feuilles de dessin à publier."},
    {13, "Publier uniquement la feuille courante"},
    {14, "Publier les feuilles sélectionnées"},
    {15, "Publier"},
    {17, "Configurations"},
    {18, "Choisissez les instances et les représentations simplifiées à publier."},
    {19, "Publier uniquement la configuration courante"},
    {20, "Publier les configurations sélectionnées"},
    {21, "Votre version de Vextra est à jour."},
    {22, "Mise à jour de Vextra"},
    {23, "La recherche de mise à jour n'a pas pu aboutir. Réessayez plus tard."},
    {39, "Annuler"},
    {40, "Représentations simplifiées"},
    {41, "Choisissez les représentations simplifiées à publier."},
    {42, "Publier uniquement la représentation courante"},
    {43, "Publier les représentations sélectionnées"},
    {0, nullptr}};
