#include "timing/JournalChrono.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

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

QByteArray champsAppui(const AppuiChrono &a)
{
    return QByteArrayLiteral("A\t") + QByteArray::number(a.numero) + '\t' +
           QByteArray::number(static_cast<int>(a.mode)) + '\t' + a.dossard.toUtf8().toPercentEncoding() + '\t' +
           (a.temps ? QByteArray::number(*a.temps) : QByteArray("-")) + '\t' + (a.dernierTour ? "1" : "0") + '\t' +
           (a.tempsCommunATous ? "1" : "0") + '\t' + QByteArray::number(a.distances.depart) + '\t' +
           QByteArray::number(a.distances.tour) + '\t' + (a.horloge ? QByteArray::number(*a.horloge) : QByteArray("-"));
}

QByteArray champsEcriture(qint64 numero, qint64 noChrono)
{
    return QByteArrayLiteral("E\t") + QByteArray::number(numero) + '\t' + QByteArray::number(noChrono);
}

// Why the journal's file failed, in the user's words where the system says.
QString raisonEchec(const QFile &f)
{
    return errno != 0 ? raisonEchecFichier(errno) : f.errorString();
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
    // The numbers whose press or finish could be read: the others up to the
    // highest are presses whose line was lost, however many a damaged line
    // held.
    QSet<qint64> lus;
    qint64 plusGrand = 0;
    bool abimeEnFin = false; // the last line is damaged: what it held is not known
    bool entete = true;
    bool etranger = false;
    int lignesEtrangeres = 0;
    while (!f.atEnd()) {
        const QByteArray ligne = f.readLine();
        // The line break that ends a line cut short before the next one.
        if (ligne == "\n")
            continue;
        const std::optional<QList<QByteArray>> champs = champsJournal(ligne);
        if (std::exchange(entete, false)) {
            // A damaged first line (a block zeroed by a crash swallows the
            // heading and the presses after it): the presses after it are
            // still read. A journal of another kind is read no further, and
            // kept.
            if (!champs) {
                contenu.entier = false;
                abimeEnFin = true;
            } else if (champs->mid(0, 2).join('\t') != kEnteteJournal) {
                contenu.entier = false;
                etranger = true;
            }
            continue;
        }
        if (etranger) {
            ++lignesEtrangeres;
            continue;
        }
        const std::optional<qint64> numero =
            champs && champs->size() >= 2 ? nombre(champs->at(1)) : std::optional<qint64>();
        const QByteArray genre = champs ? champs->at(0) : QByteArray();
        const bool connu = numero && ((genre == "A" && (champs->size() == 9 || champs->size() == 10)) ||
                                      (genre == "E" && champs->size() == 3) || genre == "F");
        abimeEnFin = !connu;
        if (!connu) {
            contenu.entier = false;
            continue;
        }
        const QList<QByteArray> &c = *champs;
        plusGrand = std::max(plusGrand, *numero);
        contenu.dernierNumero = plusGrand;
        if (genre == "A") {
            lus.insert(*numero);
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
            // A journal an earlier build left has no clock time for a row
            // without time.
            if (const std::optional<qint64> h = c.size() > 9 ? nombre(c.at(9)) : std::nullopt)
                a.horloge = static_cast<qint32>(*h);
            appuis.insert(a.numero, a);
        } else if (genre == "E") {
            if (appuis.contains(*numero))
                appuis[*numero].ecritSous = nombre(c.at(2));
        } else {
            lus.insert(*numero);
            appuis.remove(*numero);
        }
    }
    contenu.appuis = appuis.values();
    if (etranger) {
        contenu.illisibles = lignesEtrangeres;
    } else if (!contenu.entier) {
        for (qint64 n = 1; n <= plusGrand; ++n)
            if (!lus.contains(n))
                ++contenu.illisibles;
        if (abimeEnFin) {
            ++contenu.illisibles;
            contenu.auMoins = true;
        }
    }
    return contenu;
}

QString JournalAppuis::nomACote() const
{
    QString aCote;
    for (int n = 1; aCote.isEmpty() || QFileInfo::exists(aCote); ++n)
        aCote = m_chemin + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".illisible");
    return aCote;
}

void JournalAppuis::remplacerParRepris(QList<AppuiChrono> &appuis, const QString &aCote)
{
    // Kept aside whole, on the disk, before its place is taken: what could
    // not be read is still there for whoever can read it.
    if (const std::optional<QString> raison = copierFichier(m_chemin, aCote))
        echecJournal(m_chemin, *raison);
    try {
        synchroniser(aCote);
        ReplacingFile nouveau(m_chemin);
        nouveau.write(ligneJournal(m_entete));
        qint64 numero = 0;
        for (AppuiChrono &a : appuis) {
            a.numero = ++numero;
            nouveau.write(ligneJournal(champsAppui(a)));
            if (a.ecritSous)
                nouveau.write(ligneJournal(champsEcriture(a.numero, *a.ecritSous)));
        }
        nouveau.commit();
    } catch (...) {
        // The damaged journal stays the one in its place: no copy of it.
        QFile::remove(aCote);
        throw;
    }
}

ContenuJournal JournalAppuis::reprendre()
{
    ContenuJournal contenu = relire();
    if (contenu.entier)
        return contenu;
    m_fichier.reset();
    const QString aCote = nomACote();
    QList<AppuiChrono> repris = contenu.appuis;
    try {
        if (repris.isEmpty()) {
            // Nothing of it to note again: it goes aside at once.
            if (!QFile::rename(m_chemin, aCote))
                echecJournal(m_chemin, QStringLiteral("il ne peut pas être mis de côté"));
        } else {
            remplacerParRepris(repris, aCote);
        }
    } catch (const Error &e) {
        // Its presses wait in memory; it is read again at the next opening
        // until they are written, and goes aside then.
        m_conserver = true;
        m_miseDeCote = m_chemin;
        contenu.miseDeCote = m_chemin;
        contenu.echec = e;
        return contenu;
    }
    try {
        synchroniser(QFileInfo(m_chemin).absolutePath());
    } catch (const Error &) {
    }
    contenu.appuis = repris;
    contenu.dernierNumero = repris.size();
    m_miseDeCote = aCote;
    contenu.miseDeCote = aCote;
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
        errno = 0;
        if (!m_fichier->open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QString raison = raisonEchec(*m_fichier);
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
    errno = 0;
    if (m_fichier->write(lignes) != lignes.size() || !m_fichier->flush()) {
        m_recoudre = true;
        const QString raison = raisonEchec(*m_fichier);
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
    ajouter(champsAppui(a), true);
}

void JournalAppuis::noterEcriture(qint64 numero, qint64 noChrono)
{
    ajouter(champsEcriture(numero, noChrono), true);
}

void JournalAppuis::noterFin(qint64 numero)
{
    ajouter(QByteArrayLiteral("F\t") + QByteArray::number(numero), false);
}

bool JournalAppuis::vider()
{
    if (!actif() || !m_peutExister)
        return true;
    m_fichier.reset();
    if (m_conserver) {
        // Left in its place, its presses are written now: aside, it is read
        // no more.
        const QString aCote = nomACote();
        if (!QFile::rename(m_chemin, aCote))
            return false;
        m_conserver = false;
        m_miseDeCote = aCote;
        m_peutExister = false;
        try {
            synchroniser(QFileInfo(m_chemin).absolutePath());
        } catch (const Error &) {
        }
        return true;
    }
    m_peutExister = !QFile::remove(m_chemin) && QFileInfo::exists(m_chemin);
    if (!m_peutExister) {
        // Its removal on the disk before the rows can change: a journal that
        // a power cut brought back after its press's row was deleted with
        // "Supprimer" would not find that row and write the press again.
        try {
            synchroniser(QFileInfo(m_chemin).absolutePath());
        } catch (const Error &) {
        }
    }
    return !m_peutExister;
}

QString dossierJournauxChrono()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/chrono");
}

} // namespace qp::timing
