#include "timing/JournalChrono.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qp::timing
{

namespace
{

const QByteArray kEnteteJournal = QByteArrayLiteral("QPCHRONO\t1");

// Each line ends with the checksum of what precedes it: a line cut short by
// a crash, or damaged, is told apart and left out.
QByteArray ligneJournal(const QByteArray &champs)
{
    return champs + '\t' + QByteArray::number(qChecksum(champs), 16) + '\n';
}

std::optional<QList<QByteArray>> champsJournal(const QByteArray &ligne)
{
    if (!ligne.endsWith('\n'))
        return std::nullopt;
    const QByteArray corps = ligne.chopped(1);
    const qsizetype tab = corps.lastIndexOf('\t');
    if (tab < 0)
        return std::nullopt;
    const QByteArray champs = corps.left(tab);
    bool ok = false;
    if (corps.mid(tab + 1).toUShort(&ok, 16) != qChecksum(champs) || !ok)
        return std::nullopt;
    return champs.split('\t');
}

std::optional<qint64> nombre(const QByteArray &texte)
{
    bool ok = false;
    const qint64 n = texte.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

[[noreturn]] void echecJournal(const QString &chemin, const QString &raison)
{
    throw Error(kFileAccessNumber,
                QStringLiteral("Le journal du chronomètre %1 ne peut pas être écrit : %2.")
                    .arg(QDir::toNativeSeparators(chemin), raison),
                QStringLiteral("fChrono"));
}

} // namespace

JournalAppuis::JournalAppuis(const QString &dossier, const QString &poste, const QString &base)
{
    if (dossier.isEmpty())
        return;
    const QFileInfo fichierBase(base);
    const QString cheminBase =
        fichierBase.canonicalFilePath().isEmpty() ? fichierBase.absoluteFilePath() : fichierBase.canonicalFilePath();
    // Named after the workstation (two may run on one machine) and the file
    // (another base has its own presses).
    const QByteArray empreinte =
        QCryptographicHash::hash((poste + QLatin1Char('\n') + cheminBase).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    QString nom = poste;
    nom.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    m_chemin = QDir(dossier).filePath(nom.left(40) + QLatin1Char('-') + QString::fromLatin1(empreinte) +
                                      QStringLiteral(".journal"));
    m_entete =
        kEnteteJournal + '\t' + poste.toUtf8().toPercentEncoding() + '\t' + cheminBase.toUtf8().toPercentEncoding();
}

JournalAppuis::~JournalAppuis() = default;

ContenuJournal JournalAppuis::relire() const
{
    ContenuJournal contenu;
    QFile f(m_chemin);
    if (!actif() || !f.open(QIODevice::ReadOnly))
        return contenu;
    QMap<qint64, AppuiChrono> appuis;
    bool entete = true;
    bool etranger = false;
    const auto illisible = [&contenu] {
        contenu.entier = false;
        ++contenu.illisibles;
    };
    while (!f.atEnd()) {
        const QByteArray ligne = f.readLine();
        // The line break that ends a line cut short before the next one.
        if (ligne == "\n")
            continue;
        const std::optional<QList<QByteArray>> champs = champsJournal(ligne);
        if (entete) {
            entete = false;
            // A damaged heading: the presses after it are still read. A
            // journal of another kind is read no further, and kept.
            if (!champs) {
                contenu.entier = false;
            } else if (champs->mid(0, 2).join('\t') != kEnteteJournal) {
                contenu.entier = false;
                etranger = true;
            }
            continue;
        }
        if (!champs || etranger) {
            illisible();
            continue;
        }
        const QList<QByteArray> &c = *champs;
        const std::optional<qint64> numero = c.size() >= 2 ? nombre(c.at(1)) : std::nullopt;
        if (!numero) {
            illisible();
            continue;
        }
        contenu.dernierNumero = std::max(contenu.dernierNumero, *numero);
        if (c.at(0) == "A" && c.size() == 9) {
            AppuiChrono a;
            a.numero = *numero;
            a.mode = c.at(2) == "1" ? ModeChrono::Duree : ModeChrono::Course;
            a.dossard = QString::fromUtf8(QByteArray::fromPercentEncoding(c.at(3)));
            if (const std::optional<qint64> t = nombre(c.at(4)))
                a.temps = static_cast<qint32>(*t);
            a.dernierTour = c.at(5) == "1";
            a.tempsCommunATous = c.at(6) == "1";
            a.distances = {static_cast<qint32>(nombre(c.at(7)).value_or(0)),
                           static_cast<qint32>(nombre(c.at(8)).value_or(0))};
            appuis.insert(a.numero, a);
        } else if (c.at(0) == "E" && c.size() == 3 && appuis.contains(*numero)) {
            appuis[*numero].ecritSous = nombre(c.at(2));
        } else if (c.at(0) == "F") {
            appuis.remove(*numero);
        } else if (c.at(0) != "E") {
            illisible();
        }
    }
    contenu.appuis = appuis.values();
    return contenu;
}

ContenuJournal JournalAppuis::reprendre()
{
    ContenuJournal contenu = relire();
    if (contenu.entier)
        return contenu;
    // Beside it under a name of its own, whole: what could not be read is
    // still there for whoever can read it.
    QString aCote;
    for (int n = 1; aCote.isEmpty() || QFileInfo::exists(aCote); ++n)
        aCote = m_chemin + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".illisible");
    m_fichier.reset();
    if (!QFile::rename(m_chemin, aCote)) {
        // Kept where it is: the presses to come go after a line break.
        m_conserver = true;
        contenu.miseDeCote = m_chemin;
        return contenu;
    }
    contenu.miseDeCote = aCote;
    try {
        synchroniser(QFileInfo(m_chemin).absolutePath());
    } catch (const Error &) {
    }
    for (const AppuiChrono &a : std::as_const(contenu.appuis)) {
        noterAppui(a);
        if (a.ecritSous)
            noterEcriture(a.numero, *a.ecritSous);
    }
    return contenu;
}

void JournalAppuis::ajouter(const QByteArray &champs, bool forcer)
{
    if (!actif())
        return;
    bool nouveau = false;
    m_peutExister = true;
    QByteArray lignes;
    if (!m_fichier) {
        QDir().mkpath(QFileInfo(m_chemin).absolutePath());
        nouveau = !QFileInfo::exists(m_chemin);
        // A last line cut short (the program stopped while writing it) ends
        // before the next one: a press never joins it.
        if (!nouveau) {
            QFile lu(m_chemin);
            if (lu.open(QIODevice::ReadOnly) && lu.size() > 0 && lu.seek(lu.size() - 1) && lu.read(1) != "\n")
                m_recoudre = true;
        }
        m_fichier = std::make_unique<QFile>(m_chemin);
        if (!m_fichier->open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QString raison = m_fichier->errorString();
            m_fichier.reset();
            echecJournal(m_chemin, raison);
        }
        if (nouveau)
            lignes = ligneJournal(m_entete);
        forcer = forcer || nouveau;
    }
    // A line a failed write left cut short ends before the next one.
    if (m_recoudre)
        lignes.prepend('\n');
    lignes += ligneJournal(champs);
    if (m_fichier->write(lignes) != lignes.size() || !m_fichier->flush()) {
        m_recoudre = true;
        const QString raison = m_fichier->errorString();
        m_fichier.reset();
        echecJournal(m_chemin, raison);
    }
    m_recoudre = false;
    if (!forcer)
        return;
    synchroniser(m_chemin);
    if (nouveau) {
        // The new file's name is on the disk too.
        try {
            synchroniser(QFileInfo(m_chemin).absolutePath());
        } catch (const Error &) {
        }
    }
}

void JournalAppuis::noterAppui(const AppuiChrono &a)
{
    const QByteArray champs = QByteArrayLiteral("A\t") + QByteArray::number(a.numero) + '\t' +
                              QByteArray::number(static_cast<int>(a.mode)) + '\t' +
                              a.dossard.toUtf8().toPercentEncoding() + '\t' +
                              (a.temps ? QByteArray::number(*a.temps) : QByteArray("-")) + '\t' +
                              (a.dernierTour ? "1" : "0") + '\t' + (a.tempsCommunATous ? "1" : "0") + '\t' +
                              QByteArray::number(a.distances.depart) + '\t' + QByteArray::number(a.distances.tour);
    ajouter(champs, true);
}

void JournalAppuis::noterEcriture(qint64 numero, qint64 noChrono)
{
    ajouter(QByteArrayLiteral("E\t") + QByteArray::number(numero) + '\t' + QByteArray::number(noChrono), true);
}

void JournalAppuis::noterFin(qint64 numero)
{
    ajouter(QByteArrayLiteral("F\t") + QByteArray::number(numero), false);
}

void JournalAppuis::vider()
{
    if (!actif() || !m_peutExister)
        return;
    m_fichier.reset();
    // A journal that could not be read whole stays.
    if (m_conserver)
        return;
    m_peutExister = !QFile::remove(m_chemin) && QFileInfo::exists(m_chemin);
}

QString dossierJournauxChrono()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/chrono");
}

} // namespace qp::timing
