#pragma once

#include "core/TabFile.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qp::test
{

// The hostile lines a sound-files table adds after a format's seed file.
enum class Hostile {
    ChampsEnTrop,      // a cell of 10,000 TABs after the first value
    OctetIllisible,    // a byte Windows-1252 gives no character
    MarqueALInterieur, // a UTF-8 mark at the start of a line (two files pasted)
    CleDeuxFois,       // the first line's key again
    OctetHorsUtf8,     // a UTF-8 file without mark, one Windows-1252 byte beside UTF-8 letters
};

// One row per hostile line for each format of `formats` (a map from the
// format's name to a format whose `cles` are its key columns).
template <typename Formats> void lignesHostilesData(const Formats &formats)
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Hostile>("hostile");
    for (auto it = formats.cbegin(); it != formats.cend(); ++it) {
        // A format whose columns go by position reads no further field: a
        // line shifted off them loses its place and is dropped as every
        // line without place is.
        bool parPosition = false;
        if constexpr (requires { it->parPosition; })
            parPosition = it->parPosition;
        if (!parPosition)
            QTest::addRow("%s, a cell of 10,000 TABs", qPrintable(it.key())) << it.key() << Hostile::ChampsEnTrop;
        QTest::addRow("%s, a byte no encoding reads", qPrintable(it.key())) << it.key() << Hostile::OctetIllisible;
        QTest::addRow("%s, a UTF-8 mark inside", qPrintable(it.key())) << it.key() << Hostile::MarqueALInterieur;
        QTest::addRow("%s, a stray byte in a UTF-8 file", qPrintable(it.key())) << it.key() << Hostile::OctetHorsUtf8;
        if (!it->cles.isEmpty())
            QTest::addRow("%s, a key given twice", qPrintable(it.key())) << it.key() << Hostile::CleDeuxFois;
    }
}

// Adds the hostile line to `bytes`, a seed file written with CRLF: `copie`
// is the seed's last line (its key set to another line's for a key given
// twice), `champs` the file's field count. Answers what the import must say
// of it; empty for a mark put before the last line, whose values stay sound;
// for a key given twice `raisonCle`, the format's word for it. For a stray
// byte in a UTF-8 file the seed is written again in UTF-8.
inline QString ajouterLigneHostile(QByteArray &bytes, Hostile hostile, const QStringList &copie, qsizetype champs,
                                   const QString &raisonCle = QStringLiteral("Doublon dans la clé"))
{
    QString suite = copie.mid(1).join(u'\t');
    if (isBlankLine(suite))
        suite += QStringLiteral("x");
    switch (hostile) {
    case Hostile::ChampsEnTrop:
        bytes += toWindows1252(copie.first()) + QByteArray(10'000, '\t') + toWindows1252(suite) + "\r\n";
        return QStringLiteral("champs alors que le fichier en a %1 : ses valeurs seraient décalées").arg(champs);
    case Hostile::OctetIllisible:
        bytes += toWindows1252(copie.first()) + "\x81\t" + toWindows1252(suite) + "\r\n";
        return QStringLiteral("L'octet 0x81 ne correspond à aucun caractère");
    case Hostile::MarqueALInterieur:
        bytes.insert(bytes.lastIndexOf("\r\n", bytes.size() - 3) + 2, "\xEF\xBB\xBF");
        return {};
    case Hostile::CleDeuxFois:
        bytes += toWindows1252(copie.join(u'\t')) + "\r\n";
        return raisonCle;
    case Hostile::OctetHorsUtf8:
        // Read whole as Windows-1252, the line stored "HÃ©lÃ¨ne"; read as
        // UTF-8, the byte is no character.
        bytes = fromWindows1252(bytes).toUtf8() + copie.first().toUtf8() + "H\xC3\xA9l\xC3\xA8ne\x92\t" +
                suite.toUtf8() + "\r\n";
        return QStringLiteral("L'octet 0x92 ne se lit pas en UTF-8");
    }
    return {};
}

} // namespace qp::test
