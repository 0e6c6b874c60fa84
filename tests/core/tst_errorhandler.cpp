/*
 * Checks how an error becomes the text the user reads. A number made by customError is looked up
 * in the message table; TraiteErreur composes the text from that row or, without one, from the
 * error's own description, number and source. It returns the text and, depending on the options,
 * shows it in a box, in the error dialog or not at all. ScriptedInteraction takes the place of the
 * user interface and records what would have appeared. Tests that show something build their own,
 * so no message passes from one to the next.
 */
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;
using qp::test::ScriptedInteraction;

class TestErrorHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageTable_data();
    void messageTable();
    void tableHasEveryRowOnce();
    void composedMessage_data();
    void composedMessage();
    void engineTextOfAnUnwritableBaseInFrench_data();
    void engineTextOfAnUnwritableBaseInFrench();
    void showsWarningBoxByDefault();
    void silentComposesWithoutShowing();
    void errorDialogGetsProcedureNumberAndComment();
    void defaultErrorDialogFallsBackToBox();
    void afficherErreurUsesStandardDescription();
    void raiseMessageCarriesTableText();
};

void TestErrorHandler::messageTable_data()
{
    // The rows hold bare message numbers; the test adds the base with customError before the
    // lookup.
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("637") << 637 << "L'athlète participe déjà à cette course";
    QTest::newRow("626 assembled") << 626 << "Format de licence non valide (10 car., ' et \" interdit)";
    QTest::newRow("628 two lines")
        << 628
        << "Date ou année de naissance non valide.\r\nLes formats acceptés sont : jj/mm/aaaa - jj/mm/aa - jjmmaaaa - "
           "jjmmaa - aa - aaaa";
    QTest::newRow("1013") << 1013 << "Format de performance non valide";
    QTest::newRow("1187")
        << 1187 << "La plage de dossard doit être définie sur des tranches complètes de 10.\r\nExemple : 21 -> 50";
    QTest::newRow("10613") << 10613 << "Impossible de créer la clé dans la base de registre";
    QTest::newRow("1183") << 1183 << "La valeur inférieure de la plage est en concurrence avec une autre plage";
    QTest::newRow("1184") << 1184 << "La valeur supérieure de la plage est en concurrence avec une autre plage";
    QTest::newRow("1185")
        << 1185 << "La valeur inférieure de la plage est supérieure ou égale à la valeur supérieure de la plage";
    // This number and the two after it have no row: the lookup then gives an empty text and raises
    // nothing.
    QTest::newRow("no 633") << 633 << "";
    QTest::newRow("10513 has no row") << 10513 << "";
    QTest::newRow("10722 has no row") << 10722 << "";
}

void TestErrorHandler::messageTable()
{
    QFETCH(int, message);
    QFETCH(QString, text);
    QCOMPARE(GetLibErreur(customError(message)), text);
    // The bare message number is not a key: only base + number is.
    QCOMPARE(GetLibErreur(message), QString());
}

void TestErrorHandler::tableHasEveryRowOnce()
{
    const auto table = ChargerTableErreurs();
    // With the nine messages of the multi-station ranges (1191 to 1199),
    // the bib of another leg's runner (1201), what was typed after a bib
    // refused (1202, 1203) or after another refusal (1204), and the press
    // the chronometer keeps without the bib it refused (1205).
    QCOMPARE(table.size(), 96);
    // The keys are sorted as signed numbers and share one base, so the lowest message, 583, comes
    // first and the highest, 10813, last. A new row outside these bounds changes this check as
    // well as the count.
    QCOMPARE(table.firstKey(), customError(583));
    QCOMPARE(table.lastKey(), customError(10813));
    // The base is 0x80040000 and 637 is 0x27D, which add up to 0x8004027D. Read as a signed 32-bit
    // number this is -2147220867, the form used in messages and in the error dialog.
    QCOMPARE(customError(637), qint32(0x8004027D));
    QCOMPARE(customError(637), qint32(-2147220867));
    // An empty row could not be told from a missing one, since GetLibErreur gives an empty text
    // for both.
    for (const QString &t : table)
        QVERIFY(!t.isEmpty());
}

void TestErrorHandler::composedMessage_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");

    // With a row in the table, the description and source given here must not appear. The line
    // break before the context is written even when the context is empty, hence the final \r\n.
    QTest::newRow("table number, empty context")
        << customError(637) << "Erreur définie par l'application ou par l'objet"
        << "cResultatInd"
        << ""
        << ""
        << "L'athlète participe déjà à cette course\r\n";
    QTest::newRow("table number with context") << customError(1114) << ""
                                               << ""
                                               << ""
                                               << "Etape 3.17"
                                               << "Mise à jour de la base de données impossible.\r\nEtape 3.17";
    QTest::newRow("runtime error") << qint32(11) << "Division par zéro"
                                   << "Quorel Pedral"
                                   << ""
                                   << ""
                                   << "L'erreur suivante s'est déclenchée:\r\n\r\nDivision par zéro\r\n No : 11\r\n "
                                      "Source : Quorel Pedral\r\n";
    // A custom number is not enough to get the short form: 10722 has no row, so the general frame
    // is used, with the whole number, -2147221504 + 10722 = -2147210782.
    QTest::newRow("custom without row, with context")
        << customError(10722) << "Compression"
        << "mZip"
        << ""
        << "Le fichier n'a pas pu être compressé"
        << "L'erreur suivante s'est déclenchée:\r\n\r\nCompression\r\n No : -2147210782\r\n Source : mZip\r\nLe "
           "fichier n'a pas pu être compressé";
    // An engine text adds a blank line, the text itself and a closing line about the database
    // below the source.
    QTest::newRow("engine error")
        << qint32(3078) << "Table introuvable"
        << "DAO.Database"
        << "no such table: tFoo"
        << ""
        << "L'erreur suivante s'est déclenchée:\r\n\r\nTable introuvable\r\n No : 3078\r\n Source : "
           "DAO.Database\r\n\r\nno such table: tFoo\r\nErreur base de données.";
    // A file another workstation held past the wait: the user reads that
    // nothing was written, in French, without the statement that waited nor
    // the engine's English words; a caller's own words are kept.
    QTest::newRow("busy file")
        << qint32(3260) << "database is locked"
        << "UPDATE tCourse SET nomcourse = ?"
        << "database is locked"
        << "Mise à jour de la base de données impossible."
        << "La base de données est occupée par un autre poste : rien n'a été enregistré. Recommencez dans "
           "quelques instants.\r\nMise à jour de la base de données impossible.";
    // Same number and engine text as the row above, but here the description is not a copy of the
    // engine's words, so it replaces the standard sentence. Number and source stay out in both
    // cases.
    QTest::newRow("busy file, the caller's words")
        << qint32(3260) << "La base de données est occupée par un autre poste : l'importation n'a pas pu être faite."
        << "BEGIN IMMEDIATE"
        << "database is locked"
        << ""
        << "La base de données est occupée par un autre poste : l'importation n'a pas pu être faite.\r\n";
}

void TestErrorHandler::composedMessage()
{
    QFETCH(qint32, number);
    QFETCH(QString, description);
    QFETCH(QString, source);
    QFETCH(QString, engineText);
    QFETCH(QString, context);
    QFETCH(QString, expected);
    ScriptedInteraction ui;
    // Only contexte is set, so the display keeps its default, a box. The text returned and the
    // text shown must be the same.
    const QString shown = TraiteErreur(ui, Error(number, description, source, engineText), {.contexte = context});
    QCOMPARE(shown, expected);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage(), expected);
}

// The engine says in English why it could not write the base; the user
// reads why in French, the caller's own description kept.
void TestErrorHandler::engineTextOfAnUnwritableBaseInFrench_data()
{
    QTest::addColumn<int>("engineCode");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("description"); // empty: the engine's text
    QTest::addColumn<QString>("shown");       // in place of the engine's text
    const QString lectureSeule =
        QStringLiteral("La base de données est en lecture seule : rien n'a pu y être enregistré.");
    const QString plein = QStringLiteral("Le disque de la base de données est plein : rien n'a pu y être enregistré.");
    QTest::newRow("read-only file") << 8 << "attempt to write a readonly database"
                                    << "" << lectureSeule;
    // 8 | (6 << 8) is 1544: the low byte is still 8, while the next byte details the cause.
    // Comparing the whole code with 8 would miss this case.
    QTest::newRow("read-only folder") << (8 | (6 << 8)) << "attempt to write a readonly database"
                                      << "" << lectureSeule;
    QTest::newRow("disk full") << 13 << "database or disk is full"
                               << "" << plein;
    // The caller's sentence stays as the description, and the French text replaces only the
    // engine's words below the source.
    QTest::newRow("disk full, the caller's words") << 13 << "database or disk is full"
                                                   << "Le fichier C:\\x.kzbt ne peut pas être écrit" << plein;
    QTest::newRow("the disk failing the write")
        << (10 | (3 << 8)) << "disk I/O error"
        << ""
        << "Le disque de la base de données a refusé l'écriture (erreur d'entrée-sortie) : rien n'a pu y être "
           "enregistré.";
    QTest::newRow("another engine failure") << 1 << "no such table: tFoo"
                                            << ""
                                            << "no such table: tFoo";
}

void TestErrorHandler::engineTextOfAnUnwritableBaseInFrench()
{
    QFETCH(int, engineCode);
    QFETCH(QString, engineText);
    QFETCH(QString, description);
    QFETCH(QString, shown);
    ScriptedInteraction ui;
    // The number is 3146 on every row, so it cannot tell a read-only base from a full disk; only
    // the engine's code and text can. An empty description becomes the engine's text, as for an
    // error raised without words of its own.
    const Error e(3146, description.isEmpty() ? engineText : description, "INSERT INTO tChrono", engineText,
                  engineCode);
    // When the description only repeats the engine's text, the French sentence appears twice:
    // above the number and below the source. Unlike the busy file, this case keeps its number and
    // source.
    QCOMPARE(TraiteErreur(ui, e),
             "L'erreur suivante s'est déclenchée:\r\n\r\n" + (description.isEmpty() ? shown : description) +
                 "\r\n No : 3146\r\n Source : INSERT INTO tChrono\r\n\r\n" + shown + "\r\nErreur base de données.");
    QCOMPARE(ui.messages.size(), 1);
}

void TestErrorHandler::showsWarningBoxByDefault()
{
    ScriptedInteraction ui;
    // The pointer is made busy first; otherwise the check for the default pointer below could pass
    // without any reset.
    ui.setPointer(Pointer::Busy);
    TraiteErreur(ui, messageError(637));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
    QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
    QCOMPARE(ui.messages[0].title, QString()); // the program's title
    QCOMPARE(ui.pointer, Pointer::Default);
    QVERIFY(ui.errorDialogs.isEmpty());
}

void TestErrorHandler::silentComposesWithoutShowing()
{
    ScriptedInteraction ui;
    ui.setPointer(Pointer::Busy);
    const Error e(customError(1013), rt::standardDescription(customError(1013)));
    // Aucun only suppresses the display: the text is still composed and returned, and the pointer
    // still reset.
    const QString text = TraiteErreur(ui, e, {.affichage = Affichage::Aucun});
    QCOMPARE(text, QString("Format de performance non valide\r\n"));
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(ui.errorDialogs.isEmpty());
    QCOMPARE(ui.pointer, Pointer::Default);
    // Description gives the sentence alone, without the \r\n that ends the composed text. For 11,
    // which has no row, it gives the error's own words.
    QCOMPARE(Description(e), QString("Format de performance non valide"));
    QCOMPARE(Description(Error(11, "Division par zéro")), QString("Division par zéro"));
}

void TestErrorHandler::errorDialogGetsProcedureNumberAndComment()
{
    ScriptedInteraction ui;
    // The dialog receives its parts separately: the comment is not appended to the message, as a
    // contexte would be, and the number keeps its base.
    TraiteErreur(ui, messageError(637),
                 {.affichage = Affichage::Dialogue, .procedure = "CalculerPlace", .commentaire = "Course 3"});
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.errorDialogs.size(), 1);
    QCOMPARE(ui.errorDialogs[0].procedure, QString("CalculerPlace"));
    QCOMPARE(ui.errorDialogs[0].number, qint32(-2147220867));
    QCOMPARE(ui.errorDialogs[0].message, QString("L'athlète participe déjà à cette course\r\n"));
    QCOMPARE(ui.errorDialogs[0].comment, QString("Course 3"));
}

void TestErrorHandler::defaultErrorDialogFallsBackToBox()
{
    ScriptedInteraction ui;
    Interaction &port = ui;
    // The qualified name bypasses the virtual call, so the base class's version runs instead of
    // the one that records into errorDialogs. It shows the message alone in a box, without the
    // procedure or the number.
    port.Interaction::errorDialog("UpdateNiveau", 11, "message", "");
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage(), QString("message"));
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
}

void TestErrorHandler::afficherErreurUsesStandardDescription()
{
    ScriptedInteraction ui;
    // Only a number is given: the description and the source are filled in, and the text equals
    // that of the "runtime error" row in composedMessage_data.
    AfficherErreur(ui, 11);
    QCOMPARE(ui.lastMessage(), QString("L'erreur suivante s'est déclenchée:\r\n\r\nDivision par zéro\r\n No : 11\r\n "
                                       "Source : Quorel Pedral\r\n"));
    AfficherErreur(ui, customError(814));
    QCOMPARE(ui.lastMessage(), QString("Aucun engagement ne correspond à ce dossard.\r\n"));
}

void TestErrorHandler::raiseMessageCarriesTableText()
{
    try {
        raiseMessage(1013, "mFonction");
        // Reached only if raiseMessage returns; without this line, a missing throw would let the
        // test pass.
        QFAIL("no error raised");
    } catch (const Error &e) {
        // The caller passes the bare 1013, but the error carries base + 1013, the key the message
        // table needs.
        QCOMPARE(e.number(), customError(1013));
        QCOMPARE(e.description(), QString("Format de performance non valide"));
        QCOMPARE(e.source(), QString("mFonction"));
    }
}

// Nothing here opens a window, so a QCoreApplication is enough. The .moc include has to follow
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestErrorHandler)
#include "tst_errorhandler.moc"
