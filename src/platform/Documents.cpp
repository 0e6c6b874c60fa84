#include "platform/Documents.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace qp
{

bool OuvrirDocument(Interaction &ui, const QString &path, TypeDocument kind)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        switch (kind) {
        case TypeDocument::Aide:
            ui.message(QStringLiteral("Fichier d'aide introuvable !") + crlf + "(" + shown + ")", Buttons::Ok,
                       Icon::Information);
            return false;
        case TypeDocument::FichierTexte:
            ui.message(QStringLiteral("Aucun fichier d'erreur n'a été généré."), Buttons::Ok, Icon::Information);
            return false;
        case TypeDocument::Programme:
            ui.message(QStringLiteral("Fichier exécutable introuvable !") + crlf + "(" + shown + ")", Buttons::Ok,
                       Icon::Exclamation);
            return false;
        }
    }
    // A text file (the import log) is shown by the program itself: the
    // desktop's opener answers that it started, not that an editor showed
    // the file, and many desktops have none, so that nothing came up and
    // nothing was said. A file that cannot be read is said, with the reason.
    if (kind == TypeDocument::FichierTexte) {
        try {
            LineReader reader(path);
            QStringList lines;
            for (QString line; reader.readLine(line);)
                lines << line;
            ui.showText(QFileInfo(path).fileName(), lines.join(QLatin1Char('\n')));
            return true;
        } catch (const Error &e) {
            ui.message(QStringLiteral("Le fichier %1 ne peut pas être lu :").arg(shown) + crlf + e.description(),
                       Buttons::Ok, Icon::Exclamation);
            return false;
        }
    }
    if (ui.openDocument(path))
        return true;
    QString refusal;
    switch (kind) {
    case TypeDocument::Aide:
        refusal = QStringLiteral("Le fichier d'aide ne peut être affiché !\r"
                                 "Acrobat Reader n'est peut-être pas installé sur votre machine\r"
                                 "Lancer Setup.exe dans le dossier Acrobat à la racine du Cdrom de Quorel");
        break;
    case TypeDocument::FichierTexte: // shown above
        break;
    case TypeDocument::Programme:
        refusal = QStringLiteral("Impossible de lancer l'exécutable !");
        break;
    }
    ui.message(refusal, Buttons::Ok, Icon::Exclamation);
    return false;
}

} // namespace qp
