#pragma once

#include "database/SchemaTypes.h"
#include "database/upgrade/UpgradeContext.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QString>

// The structure upgrade steps. Each takes the database being upgraded (and,
// for a few, table or field names or the run's context), stops at its first
// failure and throws it as qp::Error (description and engine text), so that
// the driver can report it in full; it shows nothing.
namespace qp::upgrade
{

void MajStructure_2_2_Competition(Database &db);
void MajStructure_2_2_Epreuve(Database &db);
void MajStructure_2_2_Licence(Database &db, const schema::TableDef &table);
void MajStructure_3_5_Competition(Database &db);

void MajStructure_3_2_DetectionRecord(Database &db, const schema::TableDef &table);
void MajStructure_3_2_TableRecord(Database &db);
void MajStructure_3_2_RecordAthlete(Database &db);
void MajStructure_3_3_Podium(Database &db);
void MajStructure_3_4_DEO(Database &db);
void MajStructure_3_4_JuryQualif(Database &db);
void MajStructure_3_5_TypeLicence(Database &db);
void MajStructure_3_5_Nationalite(Database &db);
void MajStructure_3_6_NoLicence(Database &db);
void MajStructure_3_9_HorsFrance(Database &db);
void MajStructure_3_10_Mayotte(Database &db);
void MajStructure_3_13_Jury(Database &db);
void MajStructure_3_19_TypeLicence(Database &db);
void MajStructure_3_21_Niveau2010(Database &db);
void MajStructure_3_23_Niveau2010(Database &db);
void MajStructure_3_32_Version(Database &db);

void MajStructure_3_2_Record(Database &db, const schema::TableDef &table);
// The hourglass pointer is shown through `ui` when given, for the step's time.
void MajStructure_3_6(Database &db, Interaction *ui = nullptr);
void MajStructure_3_7_Course(Database &db);
void MajStructure_3_7_PrenomF(Database &db);

void MajStructure_3_8_Competition(Database &db);
void MajStructure_3_8_ResultatEquipe(Database &db);
void MajStructure_3_8_Resultat(Database &db);
void MajStructure_3_8_FiltreIndiv(Database &db);
void MajStructure_3_8_FiltreEquipe(Database &db);
void MajStructure_3_9_Competition(Database &db);
void MajStructure_3_11_Competition(Database &db);
void MajStructure_3_11_Course(Database &db);
void MajStructure_3_11_ClassementQualif(Database &db);
void MajStructure_3_11_ClassementEquipe(Database &db);
void MajStructure_3_11_Categorie(Database &db);

void MajStructure_3_12(Database &db);
void MajStructure_3_13(Database &db);
void MajStructure_3_14(Database &db);
void MajStructure_3_15(Database &db);
void MajStructure_3_16(Database &db);
void MajStructure_3_17(Database &db);
void MajStructure_3_18(Database &db);
void MajStructure_3_19(Database &db);

// Steps that load files of the official reference package into the working
// database, or recompute the working database's club labels.
void MajStructure_3_20(UpgradeContext &ctx);
void MajStructure_3_21(UpgradeContext &ctx);
void MajStructure_3_22(Database &db);
void MajStructure_3_23(UpgradeContext &ctx);
void MajStructure_3_24(Database &db);
void MajStructure_3_25(Database &db);
void MajStructure_3_26(Database &db);
void MajStructure_3_27(Database &db);
void MajStructure_3_28(Database &db);
void MajStructure_3_29(Database &db);
void MajStructure_3_30(UpgradeContext &ctx);
void MajStructure_3_31(Database &db);
void MajStructure_3_32(Database &db);
void MajStructure_3_33(Database &db);

} // namespace qp::upgrade
