// The user guide's build program, run by the build:
//   quorel-guide images <folder>             the pictures of the program's windows
//   quorel-guide pdf <chapters> <images> <pdf> [<version>]
// Always offscreen, so that the pictures do not depend on the desktop.

#include "guide/GuidePdf.h"
#include "guide/GuidePictures.h"
#include "platform/Error.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel Pedral"));
    const QStringList args = QApplication::arguments();
    QTextStream err(stderr);
    try {
        if (args.size() == 3 && args[1] == QLatin1String("images")) {
            const QStringList faites = qp::guide::dessinerImages(args[2]);
            err << faites.size() << " images dans " << args[2] << Qt::endl;
            return 0;
        }
        if ((args.size() == 5 || args.size() == 6) && args[1] == QLatin1String("pdf")) {
            const auto chapitres = qp::guide::lireChapitres(args[2]);
            const qp::guide::BilanGuide bilan =
                qp::guide::ecrireGuide(chapitres, args[4], {.dossierImages = args[3], .version = args.value(5)});
            for (const QString &m : bilan.imagesManquantes)
                err << "image manquante : " << m << Qt::endl;
            err << args[4] << " : " << chapitres.size() << " chapitres, " << bilan.pages << " pages" << Qt::endl;
            return 0;
        }
    } catch (const qp::Error &e) {
        err << e.description() << Qt::endl;
        return 1;
    }
    err << "usage : quorel-guide images <dossier> | pdf <chapitres> <images> <fichier.pdf> [<version>]" << Qt::endl;
    return 2;
}
