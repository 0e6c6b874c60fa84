#pragma once

#include "database/upgrade/UpgradeContext.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QString>

// The structure upgrade steps. Each takes the database being upgraded (and,
// for a few, table or field names or the run's context), stops at its first
// failure and returns -1 on success or the number of the error that stopped
// it; it shows nothing. When `erreur` is given it receives the failure itself
// (description and engine text), so that the driver can report it in full.
namespace qp::upgrade
{

qint32 MajStructure_2_2_Competition(Database &db, Error *erreur = nullptr);
qint32 MajStructure_2_2_Epreuve(Database &db, Error *erreur = nullptr);
qint32 MajStructure_2_2_Licence(Database &db, const QString &table, Error *erreur = nullptr);
qint32 MajStructure_3_5_Competition(Database &db, Error *erreur = nullptr);

qint32 MajStructure_3_2_DetectionRecord(Database &db, const QString &table, Error *erreur = nullptr);
qint32 MajStructure_3_2_TableRecord(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_2_RecordAthlete(Database &db, const QString &tableResultat, const QString &tableEngagement,
                                      const QString &cleResultat, const QString &cleEngagement,
                                      Error *erreur = nullptr);
qint32 MajStructure_3_3_Podium(Database &db, const QString &tableResultat, const QString &tableEngagement,
                               const QString &cleResultat, const QString &cleEngagement,
                               const QString &tableResultatEquipe, const QString &cleResultatEquipe,
                               Error *erreur = nullptr);
qint32 MajStructure_3_4_DEO(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_4_JuryQualif(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_5_TypeLicence(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_5_Nationalite(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_6_NoLicence(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_9_HorsFrance(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_10_Mayotte(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_13_Jury(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_19_TypeLicence(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_21_Niveau2010(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_23_Niveau2010(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_32_Version(Database &db, Error *erreur = nullptr);

qint32 MajStructure_3_2_Record(Database &db, const QString &table, Error *erreur = nullptr);
// The hourglass pointer is shown through `ui` when given.
qint32 MajStructure_3_6(Database &db, Interaction *ui = nullptr, Error *erreur = nullptr);
qint32 MajStructure_3_7_Course(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_7_PrenomF(Database &db, Error *erreur = nullptr);

qint32 MajStructure_3_8_Competition(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_8_ResultatEquipe(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_8_Resultat(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_8_FiltreIndiv(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_8_FiltreEquipe(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_9_Competition(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_11_Competition(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_11_Course(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_11_ClassementQualif(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_11_ClassementEquipe(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_11_Categorie(Database &db, Error *erreur = nullptr);

qint32 MajStructure_3_12(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_13(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_14(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_15(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_16(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_17(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_18(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_19(Database &db, Error *erreur = nullptr);

// Steps that load files of the official reference package into the working
// database, or recompute the working database's club labels.
qint32 MajStructure_3_20(UpgradeContext &ctx, Error *erreur = nullptr);
qint32 MajStructure_3_21(UpgradeContext &ctx, Error *erreur = nullptr);
qint32 MajStructure_3_22(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_23(UpgradeContext &ctx, Error *erreur = nullptr);
qint32 MajStructure_3_24(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_25(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_26(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_27(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_28(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_29(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_30(UpgradeContext &ctx, Error *erreur = nullptr);
qint32 MajStructure_3_31(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_32(Database &db, Error *erreur = nullptr);
qint32 MajStructure_3_33(Database &db, Error *erreur = nullptr);

} // namespace qp::upgrade
