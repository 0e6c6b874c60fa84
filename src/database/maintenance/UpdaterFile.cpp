/*
 * Records the program's name, its version and the address of the current-version file in an INI
 * file. The values are put together from the settings and the session, then the existing file is
 * read into a list of lines, edited there key by key and written back whole.
 */
#include "database/maintenance/UpdaterFile.h"

#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "platform/Error.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace qp::maintenance
{

namespace
{

// Sets one key of one section of an INI text the way the system's INI writer
// does: section and key names compare without regard to case, a missing
// section is added at the end, a missing key at the end of its section.
void setKey(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    int start = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(header, Qt::CaseInsensitive) == 0) {
            start = i;
            break;
        }
    }
    const QString line = key + QLatin1Char('=') + value;
    if (start < 0) {
        // A blank line sets the new section apart, unless the list is empty or already ends with
        // one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << header << line;
        return;
    }
    int end = start + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')))
        ++end;
    // Starts at the header so that a section without content takes the key right below it. Blank
    // lines do not move it: with the header at 0, a key at 1, a blank at 2 and the next section at
    // 3, the new key goes in at 2, before the blank.
    int lastContent = start;
    for (int i = start + 1; i < end; ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        lastContent = i;
        const int eq = t.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it is no key and stays as it is.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = line;
            return;
        }
    }
    lines.insert(lastContent + 1, line);
}

} // namespace

bool EcrireFichierMiseAJour(const InfoMiseAJour &info)
{
    QStringList lines;
    QFile existing(info.fichier);
    if (existing.exists()) {
        // Stopping here keeps the other sections: going on with an empty list would replace the
        // file by [Update] alone.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        QString text = fromWindows1252(existing.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines = text.split(QLatin1Char('\n'));
        // Splitting a text that ends in a line break leaves an empty last item; without this, each
        // rewrite would add a blank line at the end.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QString section = QStringLiteral("Update");
    setKey(lines, section, QStringLiteral("AppName"), info.appName);
    setKey(lines, section, QStringLiteral("VersionId"), info.version.versionId());
    setKey(lines, section, QStringLiteral("Url"), info.url);

    // QSaveFile writes to a temporary file and replaces the old one only at commit, which also
    // fails after an earlier write error, so the result of write needs no check of its own.
    QSaveFile out(info.fichier);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!out.commit())
        return false;
    return true;
}

bool InitFichierMiseAJour(const ProgramSettings &settings, const Session &session)
{
    QString serveur = settings.GetValeurRegistre(QString::fromLatin1(kReglageServeur)).trimmed();
    if (serveur.isEmpty())
        serveur = QString::fromLatin1(kServeurParDefaut);
    // The path added below begins with a slash, so those at the end of the server are cut.
    while (serveur.endsWith(QLatin1Char('/')))
        serveur.chop(1);
    return EcrireFichierMiseAJour({session.programFolder + QStringLiteral("/Update.ini"),
                                   QStringLiteral("Quorel Pedral"),
                                   serveur + QStringLiteral("/Quorel/PD_ini/Current_Ver.txt"), kProgramVersion});
}

} // namespace qp::maintenance
