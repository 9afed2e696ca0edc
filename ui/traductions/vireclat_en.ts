<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Raisons</name>
    <message>
        <source>fichier en lecture seule</source>
        <translation>read-only file</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>fichier trop gros (plus de 256 Mio), ce n&apos;est pas un fichier handling</source>
        <translation>file too big (over 256 MiB), not a handling file</translation>
    </message>
    <message>
        <source>le lien mène à un dossier qui n&apos;existe pas</source>
        <translation>the link leads to a folder that does not exist</translation>
    </message>
    <message>
        <source>une valeur est vide, contient un blanc ou rend sa ligne trop longue</source>
        <translation>a value is empty, holds a blank or makes its line too long</translation>
    </message>
    <message>
        <source>écriture interrompue, l&apos;ancien contenu n&apos;a pas pu être remis : le fichier est peut-être incomplet, une copie de l&apos;ancien contenu est gardée et sera signalée à son ouverture</source>
        <translation>writing was interrupted and the old content could not be put back: the file may be incomplete; a copy of the old content is kept and will be pointed out when the file is opened</translation>
    </message>
    <message>
        <source>c&apos;est du texte UTF-16, que le jeu ne sait pas lire ; rien n&apos;a été changé</source>
        <translation>this is UTF-16 text, which the game cannot read; nothing was changed</translation>
    </message>
    <message>
        <source>fichier modifié par un autre programme depuis sa lecture, rien n&apos;est écrit</source>
        <translation>the file was changed by another program since it was read; nothing is written</translation>
    </message>
    <message>
        <source>dossier non modifiable et aucune copie de l&apos;ancien contenu ne peut être gardée ailleurs (~/.local/state ou %LOCALAPPDATA%), rien n&apos;est écrit</source>
        <translation>the folder cannot be written and no copy of the old content can be kept elsewhere (~/.local/state or %LOCALAPPDATA%); nothing is written</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>c&apos;est un dossier, pas un fichier</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>support en lecture seule</source>
        <translation>read-only medium</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>fichier trop grand pour le système (limite de taille atteinte)</source>
        <translation>file too large for the system (size limit reached)</translation>
    </message>
    <message>
        <source>fichier utilisé par un autre programme</source>
        <translation>file in use by another program</translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>trop de liens symboliques à suivre</source>
        <translation>too many symbolic links to follow</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>la sortie a été fermée</source>
        <translation>the output was closed</translation>
    </message>
    <message>
        <source>sortie fermée ou invalide</source>
        <translation>output closed or invalid</translation>
    </message>
    <message>
        <source>argument invalide</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>n&apos;est pas un nombre décimal</source>
        <translation>is not a decimal number</translation>
    </message>
    <message>
        <source>un nombre décimal, avec un point et non une virgule (par exemple 1700.5)</source>
        <translation>a decimal number, with a point and not a comma (for example 1700.5)</translation>
    </message>
    <message>
        <source>n&apos;est pas un nombre entier</source>
        <translation>is not a whole number</translation>
    </message>
    <message>
        <source>un nombre entier, sans point ni virgule (par exemple 5)</source>
        <translation>a whole number, without a point or a comma (for example 5)</translation>
    </message>
    <message>
        <source>n&apos;est pas « 4 », « F » ou « R »</source>
        <translation>is not “4”, “F” or “R”</translation>
    </message>
    <message>
        <source>« 4 », « F » ou « R »</source>
        <translation>“4”, “F” or “R”</translation>
    </message>
    <message>
        <source>n&apos;est pas « D », « E » ou « P »</source>
        <translation>is not “D”, “E” or “P”</translation>
    </message>
    <message>
        <source>« D », « E » ou « P »</source>
        <translation>“D”, “E” or “P”</translation>
    </message>
    <message>
        <source>n&apos;est ni « 0 » ni « 1 »</source>
        <translation>is neither “0” nor “1”</translation>
    </message>
    <message>
        <source>« 0 » ou « 1 »</source>
        <translation>“0” or “1”</translation>
    </message>
    <message>
        <source>n&apos;est pas un nombre hexadécimal</source>
        <translation>is not a hexadecimal number</translation>
    </message>
    <message>
        <source>des chiffres hexadécimaux sans « 0x » (par exemple 40000001)</source>
        <translation>hexadecimal digits without “0x” (for example 40000001)</translation>
    </message>
    <message>
        <source>n&apos;est pas un chiffre de 0 à 3</source>
        <translation>is not a digit from 0 to 3</translation>
    </message>
    <message>
        <source>un chiffre de 0 à 3</source>
        <translation>a digit from 0 to 3</translation>
    </message>
    <message>
        <source>voiture</source>
        <translation>car</translation>
    </message>
    <message>
        <source>moto</source>
        <translation>bike</translation>
    </message>
    <message>
        <source>avion</source>
        <translation>plane</translation>
    </message>
    <message>
        <source>bateau</source>
        <translation>boat</translation>
    </message>
    <message>
        <source>ligne de voiture</source>
        <translation>car line</translation>
    </message>
    <message>
        <source>ligne de moto</source>
        <translation>bike line</translation>
    </message>
    <message>
        <source>ligne d&apos;avion</source>
        <translation>plane line</translation>
    </message>
    <message>
        <source>ligne de bateau</source>
        <translation>boat line</translation>
    </message>
    <message>
        <source>erreur inconnue</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>erreur système %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>%1 (« %2 »)</source>
        <translation>%1 (“%2”)</translation>
    </message>
    <message>
        <source>Enregistrement refusé : la ligne du véhicule %1 (%2) ferait %3 caractères, plus que les %4 qu&apos;une ligne peut compter (champ le plus long : %5). Rien n&apos;a été écrit.</source>
        <translation>Save refused: the line of vehicle %1 (%2) would be %3 characters long, more than the %4 a line can hold (longest field: %5). Nothing was written.</translation>
    </message>
    <message>
        <source>(vide)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>« %1 » (%2)</source>
        <translation>“%1” (%2)</translation>
    </message>
    <message>
        <source>Enregistrement refusé : la valeur « %1 » du véhicule %2 (%3), champ %4, est vide ou contient un espace. Rien n&apos;a été écrit.</source>
        <translation>Save refused: the value “%1” of vehicle %2 (%3), field %4, is empty or holds a space. Nothing was written.</translation>
    </message>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>un enregistrement de ce fichier a été interrompu : il est peut-être incomplet, et son ancien contenu est gardé dans « %1 » (à remettre à sa place si besoin, sinon à supprimer)</source>
        <translation>a save of this file was interrupted: it may be incomplete, and its old content is kept in “%1” (put it back in place if need be, else delete it)</translation>
    </message>
    <message>
        <source>ligne de plus de 11 999 caractères : la suite est ignorée</source>
        <translation>line of more than 11,999 characters: the rest is ignored</translation>
    </message>
    <message>
        <source>caractère NUL : la suite de la ligne est ignorée</source>
        <translation>NUL character: the rest of the line is ignored</translation>
    </message>
    <message>
        <source>caractère Ctrl-Z (0x1A) avant la fin du fichier : le texte s&apos;arrête là, comme dans le jeu ; %1</source>
        <translation>Ctrl-Z character (0x1A) before the end of the file: the text stops there, as in the game; %1</translation>
    </message>
    <message>
        <source>la fin du fichier est ignorée</source>
        <translation>the end of the file is ignored</translation>
    </message>
    <message>
        <source>les %1 ligne(s) suivante(s) sont ignorées</source>
        <translation>the %1 following line(s) are ignored</translation>
    </message>
    <message>
        <source>la fin de la ligne et %1</source>
        <translation>the end of the line and %1</translation>
    </message>
    <message>
        <source>… et %1 autre(s) anomalie(s) du même genre que celle de la ligne %2, non listée(s)</source>
        <translation>… and %1 other finding(s) of the same kind as the one on line %2, not listed</translation>
    </message>
    <message>
        <source>le texte contient un caractère de contrôle (octet 0x%1) : ce n&apos;est pas une ligne de handling</source>
        <translation>the text holds a control character (byte 0x%1): this is not a handling line</translation>
    </message>
    <message>
        <source>le texte ne contient aucune ligne de véhicule</source>
        <translation>the text holds no vehicle line</translation>
    </message>
    <message>
        <source>le texte contient %1 lignes, une seule ligne de véhicule est attendue</source>
        <translation>the text holds %1 lines, a single vehicle line is expected</translation>
    </message>
    <message>
        <source>ligne de plus de %1 caractères, plus qu&apos;une ligne n&apos;en compte</source>
        <translation>line of more than %1 characters, more than a line can hold</translation>
    </message>
    <message>
        <source>c&apos;est un commentaire (« ; »), pas une ligne de véhicule</source>
        <translation>this is a comment (“;”), not a vehicle line</translation>
    </message>
    <message>
        <source>c&apos;est une ligne d&apos;animation (« ^ »), pas une ligne de véhicule</source>
        <translation>this is an animation line (“^”), not a vehicle line</translation>
    </message>
    <message>
        <source>%1 sans identifiant</source>
        <translation>%1 without an identifier</translation>
    </message>
    <message>
        <source>%1 %2 : %3 valeurs au lieu de %4 (il en manque %5)</source>
        <translation>%1 %2: %3 values instead of %4 (%5 missing)</translation>
    </message>
    <message>
        <source>%1 %2 : %3 valeurs au lieu de %4 (%5 de trop)</source>
        <translation>%1 %2: %3 values instead of %4 (%5 too many)</translation>
    </message>
    <message>
        <source>aucun véhicule %1 dans les données</source>
        <translation>no vehicle %1 in the data</translation>
    </message>
    <message>
        <source>pas de colonne %1 pour %2</source>
        <translation>no column %1 for %2</translation>
    </message>
    <message>
        <source>%1 donné plus d&apos;une fois</source>
        <translation>%1 given more than once</translation>
    </message>
    <message>
        <source>%1 : valeur vide</source>
        <translation>%1: empty value</translation>
    </message>
    <message>
        <source>%1 %2 : valeur avec des blancs</source>
        <translation>%1 %2: value with blanks</translation>
    </message>
    <message>
        <source>%1 %2 %3</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>la copie de son ancien contenu qu&apos;un enregistrement interrompu a laissée est encore là : remettez-la à sa place ou supprimez-la d&apos;abord, rien n&apos;est écrit</source>
        <translation>the copy of its old content that an interrupted save left is still there: put it back in place or delete it first; nothing is written</translation>
    </message>
    <message>
        <source>la copie de son ancien contenu qu&apos;un enregistrement interrompu a laissée est encore là, « %1 » : remettez-la à sa place ou supprimez-la d&apos;abord, rien n&apos;est écrit</source>
        <translation>the copy of its old content that an interrupted save left is still there, “%1”: put it back in place or delete it first; nothing is written</translation>
    </message>
    <message>
        <source>l&apos;identifiant est vide</source>
        <translation>the identifier is empty</translation>
    </message>
    <message>
        <source>l&apos;identifiant %1 contient un blanc ou un caractère de contrôle</source>
        <translation>the identifier %1 holds a blank or a control character</translation>
    </message>
    <message>
        <source>l&apos;identifiant %1 commence par « %2 », qui marque une autre sorte de ligne</source>
        <translation>the identifier %1 starts with “%2”, which marks another kind of line</translation>
    </message>
    <message>
        <source>l&apos;identifiant %1 est déjà celui d&apos;un véhicule</source>
        <translation>the identifier %1 is already a vehicle&apos;s</translation>
    </message>
    <message>
        <source>avec l&apos;identifiant %1, une ligne du véhicule ferait %2 caractères, plus que les %3 qu&apos;une ligne peut compter</source>
        <translation>with the identifier %1, a line of the vehicle would be %2 characters long, more than the %3 a line can hold</translation>
    </message>
    <message>
        <source>%1 %2 : ce véhicule n&apos;a de ligne de voiture ni dans les données d&apos;origine ni dans ce fichier ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 %2: this vehicle has a car line neither in the stock data nor in this file; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>ligne dont le premier jeton %1 commence par un marqueur précédé de blancs, lue comme une ligne de voiture ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>line whose first token %1 starts with a marker after blanks, read as a car line; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>%1 %2 : remplace la ligne %3, qui donnait d&apos;autres valeurs ; la ligne %3 ne sera pas enregistrée</source>
        <translation>%1 %2: replaces line %3, which gave other values; line %3 will not be saved</translation>
    </message>
    <message>
        <source>%1 %2 : %3 jetons au lieu de %4 valeurs ; ceux d&apos;après la dernière valeur sont ignorés et ne seront pas enregistrés</source>
        <translation>%1 %2: %3 tokens instead of %4 values; those after the last value are ignored and will not be saved</translation>
    </message>
    <message>
        <source>aucune ligne de voiture n&apos;a plus de 32 valeurs : ce fichier ressemble au fichier handling d&apos;un autre jeu (GTA III, Vice City), dont les valeurs ne vont pas dans les mêmes colonnes</source>
        <translation>no car line has more than 32 values: this file looks like another game&apos;s handling file (GTA III, Vice City), whose values do not go in the same columns</translation>
    </message>
    <message>
        <source>ce fichier ne contient aucune ligne de véhicule : ce n&apos;est sans doute pas un fichier handling</source>
        <translation>this file holds no vehicle line: it is probably not a handling file</translation>
    </message>
    <message>
        <source>véhicule %1 ajouté, dont l&apos;identifiant ne diffère de %2 des données d&apos;origine que par la casse</source>
        <translation>added vehicle %1, whose identifier differs from the stock data&apos;s %2 by case only</translation>
    </message>
    <message>
        <source>le champ %1 n&apos;est pas dans le fichier et garde son texte</source>
        <translation>the field %1 is not in the file and keeps its text</translation>
    </message>
    <message>
        <source>les champs %1 à %2 ne sont pas dans le fichier et gardent leur texte</source>
        <translation>the fields %1 to %2 are not in the file and keep their text</translation>
    </message>
    <message>
        <source>%1 sans identifiant ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 without an identifier; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>%1 dont le marqueur est collé au jeton suivant, %2 : aucun identifiant à sa place ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 whose marker is joined to the next token, %2: no identifier in its place; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>fins de ligne CR seules (Mac classique) : le jeu le lit comme une seule ligne ; rien n&apos;a été changé</source>
        <translation>lines ended by CR alone (classic Mac): the game reads it as a single line; nothing was changed</translation>
    </message>
    <message>
        <source>le système de fichiers refuse les verrous et aucun fichier de verrou ne peut être créé à côté : un autre programme pourrait l&apos;écrire en même temps, rien n&apos;est écrit</source>
        <translation>the file system refuses locks and no lock file can be created beside it: another program could be writing it at the same time, nothing is written</translation>
    </message>
    <message>
        <source>opération que ce système de fichiers ne permet pas</source>
        <translation>operation this file system does not support</translation>
    </message>
    <message>
        <source>ce système de fichiers ne fournit pas de verrou</source>
        <translation>this file system offers no locks</translation>
    </message>
    <message>
        <source>quota de disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>fichier distant périmé : le serveur ne le connaît plus</source>
        <translation>stale remote file: the server no longer knows it</translation>
    </message>
    <message>
        <source>le support ne répond plus (partage réseau ou montage déconnecté)</source>
        <translation>the storage no longer answers (network share or mount disconnected)</translation>
    </message>
    <message>
        <source>le fichier est sur un autre support</source>
        <translation>the file is on another drive</translation>
    </message>
    <message>
        <source>un fichier de ce nom existe déjà</source>
        <translation>a file with this name already exists</translation>
    </message>
    <message>
        <source>le dossier n&apos;est pas vide</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>ressource momentanément indisponible</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>opération interrompue</source>
        <translation>operation interrupted</translation>
    </message>
    <message>
        <source>périphérique absent ou indisponible</source>
        <translation>device missing or unavailable</translation>
    </message>
    <message>
        <source>trop de liens vers ce fichier</source>
        <translation>too many links to this file</translation>
    </message>
    <message>
        <source>taille ou valeur trop grande pour le système</source>
        <translation>size or value too large for the system</translation>
    </message>
    <message>
        <source>verrou refusé : des programmes s&apos;attendraient l&apos;un l&apos;autre</source>
        <translation>lock refused: programs would wait for each other</translation>
    </message>
    <message>
        <source>nom de fichier que ce système de fichiers n&apos;accepte pas</source>
        <translation>file name this file system does not accept</translation>
    </message>
    <message>
        <source>le système de fichiers est endommagé et doit être vérifié</source>
        <translation>the file system is damaged and needs checking</translation>
    </message>
    <message>
        <source>aucun support dans le lecteur</source>
        <translation>no medium in the drive</translation>
    </message>
    <message>
        <source>le fichier commence par une marque d&apos;ordre des octets UTF-8 (EF BB BF), que le jeu lit comme du texte : sa première ligne commence pour lui par %1, non par %2</source>
        <translation>the file starts with a UTF-8 byte order mark (EF BB BF), which the game reads as text: to the game its first line starts with %1, not with %2</translation>
    </message>
    <message>
        <source>ligne « ^ » qui n&apos;a pas la forme d&apos;un groupe d&apos;animation : %1</source>
        <translation>“^” line that is not shaped as an animation group: %1</translation>
    </message>
    <message>
        <source>premier jeton %1 au lieu de « ^ » seul</source>
        <translation>first token %1 instead of a lone “^”</translation>
    </message>
    <message>
        <source>%1 jetons au lieu de %2</source>
        <translation>%1 tokens instead of %2</translation>
    </message>
    <message>
        <source>jeton %1 %2 n&apos;est pas un numéro de groupe</source>
        <translation>token %1 %2 is not a group number</translation>
    </message>
    <message>
        <source>jeton %1 %2 n&apos;est pas un nombre</source>
        <translation>token %1 %2 is not a number</translation>
    </message>
    <message>
        <source>marqueur collé au jeton suivant %1 : le jeton d&apos;après est pris pour l&apos;identifiant</source>
        <translation>marker joined to the next token %1: the token after it is taken as the identifier</translation>
    </message>
    <message>
        <source>ligne faite seulement de blancs : lue comme une ligne de voiture sans identifiant, ignorée</source>
        <translation>line made of blanks only: read as a car line without an identifier, ignored</translation>
    </message>
    <message>
        <source>%1 valeurs sur les %2 d&apos;une %3 : %4</source>
        <translation>%1 values of the %2 of a %3: %4</translation>
    </message>
    <message>
        <source>%1 garde son texte</source>
        <translation>%1 keeps its text</translation>
    </message>
    <message>
        <source>les champs %1 à %2 gardent leur texte</source>
        <translation>fields %1 to %2 keep their text</translation>
    </message>
    <message>
        <source>%1 jeton(s) en trop après les %2 valeurs, ignoré(s) : %3</source>
        <translation>%1 extra token(s) after the %2 values, ignored: %3</translation>
    </message>
    <message>
        <source>%1 jeton(s) en trop après les %2 valeurs, ignoré(s) : %3…</source>
        <translation>%1 extra token(s) after the %2 values, ignored: %3…</translation>
    </message>
    <message>
        <source>%1 déjà donné ligne %2 avec d&apos;autres valeurs : cette ligne-ci l&apos;emporte</source>
        <translation>%1 already given on line %2 with other values: this line wins</translation>
    </message>
    <message>
        <source>ce fichier ajoute %1 véhicules que les données d&apos;origine n&apos;ont pas : ils sont gardés et enregistrés avec les autres</source>
        <translation>this file adds %1 vehicles that the stock data does not have: they are kept and saved with the others</translation>
    </message>
    <message>
        <source>%1 %2 : aucun véhicule de cet identifiant, et %3 valeurs au lieu de %4 pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 %2: no vehicle has this identifier, and %3 values instead of %4 to add one; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>%1 %2 : ce véhicule n&apos;a pas de %1, et celle-ci a %3 valeurs au lieu de %4 pour en ajouter une ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 %2: this vehicle has no %1, and this one has %3 values instead of %4 to add one; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>%1 %2 : %3 valeurs au lieu de %4 ; %5 (celui d&apos;origine si rien ne l&apos;a changé)</source>
        <translation>%1 %2: %3 values instead of %4; %5 (the stock one unless something changed it)</translation>
    </message>
    <message>
        <source>%1 %2 : %3 valeur au lieu de %4 ; %5 (celui d&apos;origine si rien ne l&apos;a changé)</source>
        <translation>%1 %2: %3 value instead of %4; %5 (the stock one unless something changed it)</translation>
    </message>
    <message>
        <source>%1 %2 : %3 valeur au lieu de %4 (il en manque %5)</source>
        <translation>%1 %2: %3 value instead of %4 (%5 missing)</translation>
    </message>
    <message>
        <source>%1 valeur sur les %2 d&apos;une %3 : %4</source>
        <translation>%1 value of the %2 of a %3: %4</translation>
    </message>
    <message>
        <source>%1 %2 : aucun véhicule de cet identifiant, et %3 valeur au lieu de %4 pour en ajouter un ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 %2: no vehicle has this identifier, and %3 value instead of %4 to add one; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>%1 %2 : ce véhicule n&apos;a pas de %1, et celle-ci a %3 valeur au lieu de %4 pour en ajouter une ; gardée telle quelle, enregistrée après les lignes de véhicules</source>
        <translation>%1 %2: this vehicle has no %1, and this one has %3 value instead of %4 to add one; kept as it is, saved after the vehicle lines</translation>
    </message>
    <message>
        <source>ce fichier ajoute %1 véhicule que les données d&apos;origine n&apos;ont pas : il est gardé et enregistré avec les autres</source>
        <translation>this file adds %1 vehicle that the stock data does not have: it is kept and saved with the others</translation>
    </message>
</context>
<context>
    <name>TFileDialogBase</name>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Plusieurs fichiers s&apos;affichent sous le nom choisi : %1. Impossible de savoir lequel est voulu ; renommez-en un pour le choisir.</source>
        <translation>Several files show under the chosen name: %1. There is no telling which one is meant; rename one of them to choose it.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Enregistrer sous</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Lecteur</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Dossier</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Identifiant véhicule : </source>
        <translation>Vehicle identifier: </translation>
    </message>
    <message>
        <source>Masses (en Kg) : </source>
        <translation>Masses (kg): </translation>
    </message>
    <message>
        <source>Masse du véhicule : </source>
        <translation>Vehicle mass: </translation>
    </message>
    <message>
        <source>Masse en tournant : </source>
        <translation>Turning mass: </translation>
    </message>
    <message>
        <source>Moteur : </source>
        <translation>Engine: </translation>
    </message>
    <message>
        <source>Nombre de vitesses : </source>
        <translation>Number of gears: </translation>
    </message>
    <message>
        <source>Vitesse maximum (Km/h) : </source>
        <translation>Top speed (km/h): </translation>
    </message>
    <message>
        <source>Acceleration (m.s-²) : </source>
        <translation>Acceleration (m/s²): </translation>
    </message>
    <message>
        <source>Inertie : </source>
        <translation>Inertia: </translation>
    </message>
    <message>
        <source>Coefficient de traction : </source>
        <translation>Traction multiplier: </translation>
    </message>
    <message>
        <source>Perte de traction : </source>
        <translation>Traction loss: </translation>
    </message>
    <message>
        <source>Polarisation de traction : </source>
        <translation>Traction bias: </translation>
    </message>
    <message>
        <source>Résistance de direction : </source>
        <translation>Steering lock: </translation>
    </message>
    <message>
        <source>Type de conduite : </source>
        <translation>Drive type: </translation>
    </message>
    <message>
        <source>Type de moteur : </source>
        <translation>Engine type: </translation>
    </message>
    <message>
        <source>Equilibrage : </source>
        <translation>Balance: </translation>
    </message>
    <message>
        <source>Centre de gravité : </source>
        <translation>Centre of mass: </translation>
    </message>
    <message>
        <source>X : </source>
        <translation>X: </translation>
    </message>
    <message>
        <source>Y : </source>
        <translation>Y: </translation>
    </message>
    <message>
        <source>Z : </source>
        <translation>Z: </translation>
    </message>
    <message>
        <source>Divers : </source>
        <translation>Miscellaneous: </translation>
    </message>
    <message>
        <source>Coefficient de dérapage : </source>
        <translation>Drag multiplier: </translation>
    </message>
    <message>
        <source>Coefficient de dégats : </source>
        <translation>Collision damage multiplier: </translation>
    </message>
    <message>
        <source>Position conducteur : </source>
        <translation>Driver&apos;s seat offset: </translation>
    </message>
    <message>
        <source>Valeur monétaire : </source>
        <translation>Monetary value: </translation>
    </message>
    <message>
        <source>Assistant de freinage (ABS) : </source>
        <translation>Anti-lock brakes (ABS): </translation>
    </message>
    <message>
        <source>Immersion dans l&apos;eau (en %) : </source>
        <translation>Submerged in water (%): </translation>
    </message>
    <message>
        <source>Freinage : </source>
        <translation>Braking: </translation>
    </message>
    <message>
        <source>Décélération (m.s-²) : </source>
        <translation>Deceleration (m/s²): </translation>
    </message>
    <message>
        <source>Polarisation du frein : </source>
        <translation>Brake bias: </translation>
    </message>
    <message>
        <source>Eclairage : </source>
        <translation>Lights: </translation>
    </message>
    <message>
        <source>Avant : </source>
        <translation>Front: </translation>
    </message>
    <message>
        <source>Arrière : </source>
        <translation>Rear: </translation>
    </message>
    <message>
        <source>Puissance : </source>
        <translation>Strength: </translation>
    </message>
    <message>
        <source>Coefficent de duretée : </source>
        <translation>Stiffness (force level): </translation>
    </message>
    <message>
        <source>Coefficient d&apos;atténuation : </source>
        <translation>Damping level: </translation>
    </message>
    <message>
        <source>Atténuation à grande vitesse : </source>
        <translation>High-speed compression damping: </translation>
    </message>
    <message>
        <source>Dimensions (m) : </source>
        <translation>Dimensions (m): </translation>
    </message>
    <message>
        <source>Hauteur limite en extension : </source>
        <translation>Upper limit (extension): </translation>
    </message>
    <message>
        <source>Hauteur minimum en contraction : </source>
        <translation>Lower limit (compression): </translation>
    </message>
    <message>
        <source>Polarisation avant/arrière : </source>
        <translation>Front/rear bias: </translation>
    </message>
    <message>
        <source>Coefficient anti-basculement : </source>
        <translation>Anti-dive multiplier: </translation>
    </message>
    <message>
        <source>Coefficient de stabilité au freinage : </source>
        <translation>Stability multiplier in stoppies: </translation>
    </message>
    <message>
        <source>Angle d&apos;inclinaison en freinage : </source>
        <translation>Stoppie angle: </translation>
    </message>
    <message>
        <source>Wheeling : </source>
        <translation>Wheelies: </translation>
    </message>
    <message>
        <source>Angle de wheeling : </source>
        <translation>Wheelie angle: </translation>
    </message>
    <message>
        <source>Adhérence de wheeling : </source>
        <translation>Wheelie steering: </translation>
    </message>
    <message>
        <source>Coefficient de stabilité en wheeling : </source>
        <translation>Stability multiplier in wheelies: </translation>
    </message>
    <message>
        <source>Inclinaison : </source>
        <translation>Leaning: </translation>
    </message>
    <message>
        <source>Inclinaison vers l&apos;avant : </source>
        <translation>Lean forward: </translation>
    </message>
    <message>
        <source>Force d&apos;inclinaison vers l&apos;avant : </source>
        <translation>Lean forward force: </translation>
    </message>
    <message>
        <source>Inclinaison arrière : </source>
        <translation>Lean back: </translation>
    </message>
    <message>
        <source>Inclinaison maximum : </source>
        <translation>Maximum lean: </translation>
    </message>
    <message>
        <source>DesLean : </source>
        <translation>DesLean: </translation>
    </message>
    <message>
        <source>FullAnimLean : </source>
        <translation>FullAnimLean: </translation>
    </message>
    <message>
        <source>SpeedSteer : </source>
        <translation>SpeedSteer: </translation>
    </message>
    <message>
        <source>SlipSteer : </source>
        <translation>SlipSteer: </translation>
    </message>
    <message>
        <source>NoPlayerCOMz : </source>
        <translation>NoPlayerCOMz: </translation>
    </message>
    <message>
        <source>Poussée : </source>
        <translation>Thrust: </translation>
    </message>
    <message>
        <source>Retombée de poussée : </source>
        <translation>Thrust fall-off: </translation>
    </message>
    <message>
        <source>Direction : </source>
        <translation>Steering: </translation>
    </message>
    <message>
        <source>Rotation(?) : </source>
        <translation>Yaw (?): </translation>
    </message>
    <message>
        <source>Stabilité de rotation(?) : </source>
        <translation>Yaw stability (?): </translation>
    </message>
    <message>
        <source>Glissade latérale : </source>
        <translation>Side slip: </translation>
    </message>
    <message>
        <source>Roll : </source>
        <translation>Roll: </translation>
    </message>
    <message>
        <source>Roll Stab : </source>
        <translation>Roll Stab: </translation>
    </message>
    <message>
        <source>Décollage : </source>
        <translation>Pitch: </translation>
    </message>
    <message>
        <source>Vitesse de décollage(?) : </source>
        <translation>Pitch speed (?): </translation>
    </message>
    <message>
        <source>Stabilité du décollage : </source>
        <translation>Pitch stability: </translation>
    </message>
    <message>
        <source>Ascension : </source>
        <translation>Form lift: </translation>
    </message>
    <message>
        <source>Angle d&apos;attaque d&apos;ascension : </source>
        <translation>Attack lift: </translation>
    </message>
    <message>
        <source>Vitesse avant-droite(?) : </source>
        <translation>Gear up R (?): </translation>
    </message>
    <message>
        <source>Vitesse arrière-gauche(?) : </source>
        <translation>Gear down L (?): </translation>
    </message>
    <message>
        <source>Portance du vent(?) : </source>
        <translation>Wind multiplier (?): </translation>
    </message>
    <message>
        <source>Résistance au vent : </source>
        <translation>Air resistance: </translation>
    </message>
    <message>
        <source>Move Res : </source>
        <translation>Move Res: </translation>
    </message>
    <message>
        <source>Turn Res X : </source>
        <translation>Turn Res X: </translation>
    </message>
    <message>
        <source>Turn Res Y :</source>
        <translation>Turn Res Y:</translation>
    </message>
    <message>
        <source>Turn Res Z : </source>
        <translation>Turn Res Z: </translation>
    </message>
    <message>
        <source>Speed Res X : </source>
        <translation>Speed Res X: </translation>
    </message>
    <message>
        <source>Speed Res Y :</source>
        <translation>Speed Res Y:</translation>
    </message>
    <message>
        <source>Speed Res Z : </source>
        <translation>Speed Res Z: </translation>
    </message>
    <message>
        <source>Poussée en Y : </source>
        <translation>Thrust Y: </translation>
    </message>
    <message>
        <source>Poussée en Z : </source>
        <translation>Thrust Z: </translation>
    </message>
    <message>
        <source>Poussée &quot;App&quot; Z : </source>
        <translation>Thrust &quot;App&quot; Z: </translation>
    </message>
    <message>
        <source>Portance : </source>
        <translation>Buoyancy: </translation>
    </message>
    <message>
        <source>Coefficiant de flottaison : </source>
        <translation>Aquaplane force: </translation>
    </message>
    <message>
        <source>Enfoncement limite :  </source>
        <translation>Aquaplane limit: </translation>
    </message>
    <message>
        <source>Position par/ à l&apos;eau : </source>
        <translation>Offset from the water: </translation>
    </message>
    <message>
        <source>Résistance : </source>
        <translation>Resistance: </translation>
    </message>
    <message>
        <source>Move Res X : </source>
        <translation>Move Res X: </translation>
    </message>
    <message>
        <source>Move Res Y : </source>
        <translation>Move Res Y: </translation>
    </message>
    <message>
        <source>Move Res Z : </source>
        <translation>Move Res Z: </translation>
    </message>
    <message>
        <source>Fréquence de la variation des sons : </source>
        <translation>Wave audio multiplier: </translation>
    </message>
    <message>
        <source>Look_L_R_BehindCamHeight :  </source>
        <translation>Look_L_R_BehindCamHeight: </translation>
    </message>
    <message>
        <source>Type : </source>
        <translation>Type: </translation>
    </message>
    <message>
        <source>Taille : </source>
        <translation>Size: </translation>
    </message>
    <message>
        <source>Siège : </source>
        <translation>Seats: </translation>
    </message>
    <message>
        <source>Axe avant : </source>
        <translation>Front axle: </translation>
    </message>
    <message>
        <source>Axe arrière : </source>
        <translation>Rear axle: </translation>
    </message>
    <message>
        <source>Autres :  </source>
        <translation>Others: </translation>
    </message>
    <message>
        <source>Roues avant : </source>
        <translation>Front wheels: </translation>
    </message>
    <message>
        <source>Roues arrières : </source>
        <translation>Rear wheels: </translation>
    </message>
    <message>
        <source>Améliorations : </source>
        <translation>Upgrades: </translation>
    </message>
    <message>
        <source>Tenue de route : </source>
        <translation>Road holding: </translation>
    </message>
    <message>
        <source>voitures</source>
        <translation>stock cars</translation>
    </message>
    <message>
        <source>motos</source>
        <translation>stock bikes</translation>
    </message>
    <message>
        <source>avions</source>
        <translation>stock planes</translation>
    </message>
    <message>
        <source>bateaux</source>
        <translation>stock boats</translation>
    </message>
    <message>
        <source> — %1 d&apos;origine : </source>
        <translation> — %1: </translation>
    </message>
    <message>
        <source>de %1 à %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>%1 — valeur d&apos;origine : %2</source>
        <translation>%1 — stock value: %2</translation>
    </message>
    <message>
        <source>Propulsion</source>
        <translation>Rear-wheel drive</translation>
    </message>
    <message>
        <source>4 roues motrices</source>
        <translation>Four-wheel drive</translation>
    </message>
    <message>
        <source>Traction</source>
        <translation>Front-wheel drive</translation>
    </message>
    <message>
        <source>Diesel</source>
        <translation>Diesel</translation>
    </message>
    <message>
        <source>Electrique</source>
        <translation>Electric</translation>
    </message>
    <message>
        <source>Essence</source>
        <translation>Petrol</translation>
    </message>
    <message>
        <source>Longs</source>
        <translation>Long</translation>
    </message>
    <message>
        <source>Petits</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Gros</source>
        <translation>Big</translation>
    </message>
    <message>
        <source>Grands</source>
        <translation>Tall</translation>
    </message>
    <message>
        <source>Voitures</source>
        <translation>Cars</translation>
    </message>
    <message>
        <source>Motos</source>
        <translation>Bikes</translation>
    </message>
    <message>
        <source>Avions</source>
        <translation>Planes</translation>
    </message>
    <message>
        <source>Bateaux</source>
        <translation>Boats</translation>
    </message>
    <message>
        <source>Liste des véhicules : </source>
        <translation>Vehicles: </translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Suspensions</source>
        <translation>Suspension</translation>
    </message>
    <message>
        <source>Flags de véhicule</source>
        <translation>Model flags</translation>
    </message>
    <message>
        <source>Flags de type de conduite</source>
        <translation>Handling flags</translation>
    </message>
    <message>
        <source>Avion</source>
        <translation>Plane</translation>
    </message>
    <message>
        <source>Bateau</source>
        <translation>Boat</translation>
    </message>
    <message>
        <source>Moto</source>
        <translation>Bike</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Ouvrir ...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Enregistrer</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Enregistrer sous ...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Edition</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Valeurs par défaut</source>
        <translation>Stock values</translation>
    </message>
    <message>
        <source>Tout réinitialiser</source>
        <translation>Reset everything</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>A propos ...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source> - Ouverture de : </source>
        <translation> - Opened: </translation>
    </message>
    <message>
        <source>Vireclat - Erreur</source>
        <translation>Vireclat - Error</translation>
    </message>
    <message>
        <source>Vireclat - Avertissement</source>
        <translation>Vireclat - Warning</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier « %1 » : %2.</source>
        <translation>Cannot open the file “%1”: %2.</translation>
    </message>
    <message>
        <source>
ligne %1 : %2</source>
        <translation>
line %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier « %1 » : %2.</source>
        <translation>Cannot save the file “%1”: %2.</translation>
    </message>
    <message>
        <source> Le fichier n&apos;a pas été modifié.</source>
        <translation> The file was not changed.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;existe plus : il a été supprimé ou renommé par un autre programme depuis son ouverture.
L&apos;enregistrer de nouveau ?</source>
        <translation>The file “%1” no longer exists: another program deleted or renamed it since it was opened.
Save it again?</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Le fichier « %1 » a été modifié par un autre programme depuis son ouverture.
Écraser ses modifications ?</source>
        <translation>The file “%1” was changed by another program since it was opened.
Overwrite its changes?</translation>
    </message>
    <message>
        <source>Écraser</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;existe plus : il a été supprimé ou renommé par un autre programme depuis son ouverture.</source>
        <translation>The file “%1” no longer exists: another program deleted or renamed it since it was opened.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » a été modifié par un autre programme. Le recharger ?</source>
        <translation>The file “%1” was changed by another program. Reload it?</translation>
    </message>
    <message>
        <source>
Vos modifications non enregistrées seront perdues si vous le rechargez.</source>
        <translation>
Your unsaved changes will be lost if you reload it.</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Ignorer</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Les modifications ne sont pas enregistrées.
Voulez-vous les enregistrer ?</source>
        <translation>The changes are not saved.
Do you want to save them?</translation>
    </message>
    <message>
        <source>Les modifications de « %1 » ne sont pas enregistrées.
Voulez-vous les enregistrer ?</source>
        <translation>The changes to “%1” are not saved.
Do you want to save them?</translation>
    </message>
    <message>
        <source>Ne pas enregistrer</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;existe plus : il est retiré des fichiers récents.</source>
        <translation>The file “%1” no longer exists: it is removed from the recent files.</translation>
    </message>
    <message>
        <source>« (vide) »</source>
        <translation>“(empty)”</translation>
    </message>
    <message>
        <source>%1 %2. Attendu : %3.</source>
        <translation>%1 %2. Expected: %3.</translation>
    </message>
    <message>
        <source>Fichiers récents</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Copier la ligne du véhicule</source>
        <translation>Copy the vehicle&apos;s line</translation>
    </message>
    <message>
        <source>Coller une ligne</source>
        <translation>Paste a line</translation>
    </message>
    <message>
        <source>Filtrer : </source>
        <translation>Filter: </translation>
    </message>
    <message>
        <source>partie d&apos;un identifiant</source>
        <translation>part of an identifier</translation>
    </message>
    <message>
        <source>N&apos;affiche que les véhicules dont l&apos;identifiant contient ce texte (majuscules ou minuscules)</source>
        <translation>Shows only the vehicles whose identifier holds this text (upper or lower case)</translation>
    </message>
    <message>
        <source>

Enregistrer quand même ?</source>
        <translation>

Save anyway?</translation>
    </message>
    <message>
        <source>Vireclat</source>
        <translation>Vireclat</translation>
    </message>
    <message>
        <source>Enregistrer quand même</source>
        <translation>Save anyway</translation>
    </message>
    <message>
        <source>Collage refusé : %1. Rien n&apos;a été changé.</source>
        <translation>Paste refused: %1. Nothing was changed.</translation>
    </message>
    <message>
        <source>Aucun véhicule n&apos;est sélectionné dans la liste : rien n&apos;est copié.</source>
        <translation>No vehicle is selected in the list: nothing is copied.</translation>
    </message>
    <message>
        <source>La ligne de %1 n&apos;est pas copiée : une de ses valeurs est vide ou contient un espace.</source>
        <translation>The line of %1 is not copied: one of its values is empty or holds a space.</translation>
    </message>
    <message>
        <source>aucun fichier n&apos;est ouvert</source>
        <translation>no file is open</translation>
    </message>
    <message>
        <source>le presse-papiers est vide</source>
        <translation>the clipboard is empty</translation>
    </message>
    <message>
        <source>le presse-papiers contient une image, pas une ligne</source>
        <translation>the clipboard holds a picture, not a line</translation>
    </message>
    <message>
        <source>le presse-papiers ne contient pas de texte</source>
        <translation>the clipboard holds no text</translation>
    </message>
    <message>
        <source>le texte contient « %1 » (U+%2), un caractère qu&apos;un fichier handling.cfg ne peut pas contenir</source>
        <translation>the text holds “%1” (U+%2), a character a handling.cfg file cannot hold</translation>
    </message>
    <message>
        <source>c&apos;est une %1, et %2 n&apos;a pas de %3</source>
        <translation>it is a %1, and %2 has no %3</translation>
    </message>
    <message>
        <source>La ligne collée est celle de %1. L&apos;appliquer au véhicule sélectionné, %2 ?</source>
        <translation>The pasted line is %1&apos;s. Apply it to the selected vehicle, %2?</translation>
    </message>
    <message>
        <source>La ligne collée est celle de %1, qui n&apos;est pas dans le fichier. L&apos;appliquer au véhicule sélectionné, %2 ?</source>
        <translation>The pasted line is %1&apos;s, which is not in the file. Apply it to the selected vehicle, %2?</translation>
    </message>
    <message>
        <source>Appliquer à %1</source>
        <translation>Apply to %1</translation>
    </message>
    <message>
        <source>la ligne est celle de %1, qui n&apos;est pas dans le fichier, et aucun véhicule n&apos;est sélectionné</source>
        <translation>the line is %1&apos;s, which is not in the file, and no vehicle is selected</translation>
    </message>
    <message>
        <source>c&apos;est la %1 de %2, et %3 n&apos;a pas de %4</source>
        <translation>it is %2&apos;s %1, and %3 has no %4</translation>
    </message>
    <message>
        <source>%1 de la ligne ne %2 pas à %3</source>
        <translation>%1 of the line %2 %3</translation>
    </message>
    <message>
        <source>une valeur</source>
        <translation>one value</translation>
    </message>
    <message>
        <source>%1 valeurs</source>
        <translation>%1 values</translation>
    </message>
    <message>
        <source>convient</source>
        <translation>does not fit</translation>
    </message>
    <message>
        <source>conviennent</source>
        <translation>do not fit</translation>
    </message>
    <message>
        <source>La ligne collée ne change aucune valeur de %1.</source>
        <translation>The pasted line changes no value of %1.</translation>
    </message>
    <message>
        <source>Coller la %1 sur %2 change %3 :%4</source>
        <translation>Pasting the %1 onto %2 changes %3:%4</translation>
    </message>
    <message>
        <source>1 valeur</source>
        <translation>1 value</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>« %1 » : %2.</source>
        <translation>“%1”: %2.</translation>
    </message>
    <message>
        <source>Lecture de « %1 » :
</source>
        <translation>Reading “%1”:
</translation>
    </message>
    <message>
        <source>%1 — valeur donnée par le fichier (véhicule ajouté) : %2</source>
        <translation>%1 — value the file gave (added vehicle): %2</translation>
    </message>
    <message>
        <source>ajouté par ce fichier</source>
        <translation>added by this file</translation>
    </message>
    <message>
        <source>Ajouter un véhicule…</source>
        <translation>Add a vehicle…</translation>
    </message>
    <message>
        <source>Supprimer le véhicule</source>
        <translation>Remove the vehicle</translation>
    </message>
    <message>
        <source>Ajouter un véhicule</source>
        <translation>Add a vehicle</translation>
    </message>
    <message>
        <source>Identifiant du nouveau véhicule, copie de %1 :</source>
        <translation>Identifier of the new vehicle, a copy of %1:</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>l&apos;identifiant contient « %1 », un caractère qu&apos;un fichier handling.cfg ne peut pas contenir</source>
        <translation>the identifier holds “%1”, a character a handling.cfg file cannot hold</translation>
    </message>
    <message>
        <source>Ajout refusé : %1. Aucun véhicule n&apos;a été ajouté.</source>
        <translation>Adding refused: %1. No vehicle was added.</translation>
    </message>
    <message>
        <source>%1 est un véhicule d&apos;origine : il ne peut pas être supprimé, le jeu a besoin de ses lignes.</source>
        <translation>%1 is a stock vehicle: it cannot be removed, the game needs its lines.</translation>
    </message>
    <message>
        <source>Supprimer le véhicule %1 et toutes ses lignes ? Il ne sera pas dans le fichier enregistré.</source>
        <translation>Remove the vehicle %1 and all its lines? It will not be in the saved file.</translation>
    </message>
    <message>
        <source>Supprimer la %1 ajoutée à %2 ? Le véhicule garde ses lignes d&apos;origine.</source>
        <translation>Remove the %1 added to %2? The vehicle keeps its stock lines.</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>La ligne collée est celle de %1, qu&apos;aucun véhicule n&apos;a. L&apos;ajouter comme nouveau véhicule ?</source>
        <translation>The pasted line is %1&apos;s, which no vehicle has. Add it as a new vehicle?</translation>
    </message>
    <message>
        <source>
Ou l&apos;appliquer au véhicule sélectionné, %1 ?</source>
        <translation>
Or apply it to the selected vehicle, %1?</translation>
    </message>
    <message>
        <source>c&apos;est une %1 de %2, qu&apos;aucun véhicule n&apos;a ; seule une ligne de voiture peut ajouter un véhicule</source>
        <translation>it is a %1 of %2, which no vehicle has; only a car line can add a vehicle</translation>
    </message>
    <message>
        <source>« %1 » ne contient aucune ligne de véhicule : ce n&apos;est sans doute pas un fichier handling. Un enregistrement le remplacerait par des données handling.
L&apos;ouvrir quand même ?</source>
        <translation>“%1” holds no vehicle line: it is probably not a handling file. A save would replace it with handling data.
Open it anyway?</translation>
    </message>
    <message>
        <source>Ouvrir quand même</source>
        <translation>Open anyway</translation>
    </message>
    <message>
        <source>Impossible d&apos;annuler : le véhicule %1 (%2) n&apos;est plus dans le fichier ouvert. Rien n&apos;a été changé.</source>
        <translation>Cannot undo: vehicle %1 (%2) is no longer in the open file. Nothing was changed.</translation>
    </message>
    <message>
        <source>Impossible de rétablir : le véhicule %1 (%2) n&apos;est plus dans le fichier ouvert. Rien n&apos;a été changé.</source>
        <translation>Cannot redo: vehicle %1 (%2) is no longer in the open file. Nothing was changed.</translation>
    </message>
    <message>
        <source>%1 d&apos;%2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Valeurs</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Ligne collée sur %1</source>
        <translation>Line pasted onto %1</translation>
    </message>
    <message>
        <source>Ajout de %1</source>
        <translation>Addition of %1</translation>
    </message>
    <message>
        <source>Suppression de %1</source>
        <translation>Removal of %1</translation>
    </message>
    <message>
        <source>Annuler : %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Annuler</source>
        <comment>undo</comment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Rétablir : %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Rétablir</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Modifié</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Enregistré à %1</source>
        <translation>Saved at %1</translation>
    </message>
    <message>
        <source>Non modifié</source>
        <translation>Not modified</translation>
    </message>
    <message>
        <source>1 valeur modifiée</source>
        <translation>1 value changed</translation>
    </message>
    <message>
        <source>%1 valeurs modifiées</source>
        <translation>%1 values changed</translation>
    </message>
    <message>
        <source>Véhicule ajouté</source>
        <translation>Added vehicle</translation>
    </message>
    <message>
        <source>Véhicule d&apos;origine, ligne ajoutée</source>
        <translation>Stock vehicle, line added</translation>
    </message>
    <message>
        <source>Véhicule d&apos;origine</source>
        <translation>Stock vehicle</translation>
    </message>
    <message>
        <source>Garder la mise en page du fichier</source>
        <translation>Keep the file&apos;s layout</translation>
    </message>
    <message>
        <source>« %1 » : ses %2 ligne(s) de commentaire ne seront pas enregistrées ; Fichier › « Garder la mise en page du fichier » les garde.</source>
        <translation>“%1”: its %2 comment line(s) will not be saved; File › “Keep the file&apos;s layout” keeps them.</translation>
    </message>
    <message>
        <source>« %1 » : les jetons après la dernière valeur de %2 ligne(s) ne seront pas enregistrés ; Fichier › « Garder la mise en page du fichier » les garde.</source>
        <translation>“%1”: the tokens after the last value of %2 line(s) will not be saved; File › “Keep the file&apos;s layout” keeps them.</translation>
    </message>
    <message>
        <source>« %1 » : ses %2 ligne(s) de commentaire et les jetons après la dernière valeur de %3 ligne(s) ne seront pas enregistrés ; Fichier › « Garder la mise en page du fichier » les garde.</source>
        <translation>“%1”: its %2 comment line(s) and the tokens after the last value of %3 line(s) will not be saved; File › “Keep the file&apos;s layout” keeps them.</translation>
    </message>
    <message>
        <source>
%1 : %2 → %3</source>
        <translation>
%1: %2 → %3</translation>
    </message>
    <message>
        <source>Animations : </source>
        <translation>Animations: </translation>
    </message>
    <message>
        <source>Groupe d&apos;animations : </source>
        <translation>Animation group: </translation>
    </message>
    <message>
        <source>Force d&apos;inclinaison vers l&apos;arrière : </source>
        <translation>Lean back force: </translation>
    </message>
    <message>
        <source>1 valeur n&apos;est pas du genre que son champ attend : le jeu la lira autrement.
</source>
        <translation>1 value is not of the kind its field expects: the game will read it otherwise.
</translation>
    </message>
    <message>
        <source>%1 valeurs ne sont pas du genre que leur champ attend : le jeu les lira autrement.
</source>
        <translation>%1 values are not of the kind their field expects: the game will read them otherwise.
</translation>
    </message>
    <message>
        <source>%1 (%2) — %3 : %4</source>
        <translation>%1 (%2) — %3: %4</translation>
    </message>
    <message>
        <source>Aller à</source>
        <translation>Go to</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>  Version %1       03/09/2005  </source>
        <translation>  Version %1       2005-09-03  </translation>
    </message>
    <message>
        <source>  L&apos;équipe Vireclat  </source>
        <translation>  The Vireclat team  </translation>
    </message>
    <message>
        <source>  contact : equipe@vireclat.org  </source>
        <translation>  contact: equipe@vireclat.org  </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TGTAEdit</name>
    <message>
        <source>Valeur d&apos;origine</source>
        <translation>Stock value</translation>
    </message>
</context>
</TS>
