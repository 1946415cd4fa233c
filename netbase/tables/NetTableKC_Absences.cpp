// "MOTIFABSENCE", ".ABE", "APPEL".
#include "netbase/tables/NetTableKC_Absences.h"

#include "netbase/tables/DeclarationTableKC.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/MotifAbsence_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"

namespace kc {

namespace {

// The foreign keys to the letter and SMS templates are declared against
// their tables; the export leaves them out while those export no structure.
const TDescriptionSQL kSQLMotif{"KAL_MOTIFABSENCE",
                                {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                 {"COULEUR", TypeColonneSQL::Couleur},
                                 {"LIBELLE", TypeColonneSQL::Chaine, 255},
                                 {"ESTPARDEFAUT", TypeColonneSQL::Boolean},
                                 {"ESTJUSTIFIE", TypeColonneSQL::Boolean},
                                 {"IDENTLETTRETYPEELEVE", TypeColonneSQL::Reference},
                                 {"IDENTLETTRETYPERESPONSABLE", TypeColonneSQL::Reference},
                                 {"IDENTSMSTYPEELEVE", TypeColonneSQL::Reference},
                                 {"IDENTSMSTYPERESPONSABLE", TypeColonneSQL::Reference}},
                                "PK_KAL_MOTIFABSENCE",
                                {{"FK_MOTIFABSENCESMSTYPEELEVE", "IDENTSMSTYPEELEVE", "TXiSMSType"},
                                 {"FK_MOTIFABSENCELETTRETYPEELEVE", "IDENTLETTRETYPEELEVE", "TXiLettreType"},
                                 {"FK_MOTIFABSENCESMSTYPERESP", "IDENTSMSTYPERESPONSABLE", "TXiSMSType"},
                                 {"FK_MOTIFABSENCELETTRETYPERESP", "IDENTLETTRETYPERESPONSABLE", "TXiLettreType"}},
                                {{"IX_KAL_MOTIFABSENCE", {"LIBELLE"}, true}}};

// The modifier has no column.
const TDescriptionSQL kSQLAbsence{"KAL_ABSENCEETUDIANT",
                                  {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                   {"SEMAINEDEBUT", TypeColonneSQL::Cardinal},
                                   {"PLACEDEBUT", TypeColonneSQL::Integer},
                                   {"SEMAINEFIN", TypeColonneSQL::Cardinal},
                                   {"PLACEFIN", TypeColonneSQL::Integer},
                                   {"IDENTETUDIANT", TypeColonneSQL::Reference},
                                   {"IDENTMOTIFABS", TypeColonneSQL::Reference},
                                   {"REGLEE", TypeColonneSQL::Boolean},
                                   {"IDENTLETTREETUDIANT", TypeColonneSQL::Reference},
                                   {"IDENTLETTRERESP", TypeColonneSQL::Reference},
                                   {"IDENTLETTREMDS", TypeColonneSQL::Reference},
                                   {"IDENTLETTRETUTEUR", TypeColonneSQL::Reference},
                                   {"IDENTLETTRERESPSTAGE", TypeColonneSQL::Reference},
                                   {"IDENTSMSETUDIANT", TypeColonneSQL::Reference},
                                   {"IDENTSMSRESP", TypeColonneSQL::Reference},
                                   {"NBLETTRESENVOYEES", TypeColonneSQL::Integer},
                                   {"NBSMSENVOYES", TypeColonneSQL::Integer}},
                                  "PK_KAL_ABSENCEETUDIANT",
                                  {{"FK_ABSENCEETUDIANTETUDIANT", "IDENTETUDIANT", "TXiEleve"},
                                   {"FK_ABSENCEETUDIANTMOTIFABS", "IDENTMOTIFABS", "TXiMotifAbsence"},
                                   {"FK_ABSENCEETUDIANTLETTREETUD", "IDENTLETTREETUDIANT", "TXiLettreType"},
                                   {"FK_ABSENCEETUDIANTLETTRERESP", "IDENTLETTRERESP", "TXiLettreType"},
                                   {"FK_ABSENCEETUDIANTLETTREMDS", "IDENTLETTREMDS", "TXiLettreType"},
                                   {"FK_ABSENCEETUDIANTLETTRETUTEUR", "IDENTLETTRETUTEUR", "TXiLettreType"},
                                   {"FK_ABSENCEETUDLETTRERESPSTAGE", "IDENTLETTRERESPSTAGE", "TXiLettreType"},
                                   {"FK_ABSENCEETUDIANTSMSETUD", "IDENTSMSETUDIANT", "TXiSMSType"},
                                   {"FK_ABSENCEETUDIANTSMSRESP", "IDENTSMSRESP", "TXiSMSType"}},
                                  {{"IX_KAL_ABSENCETUDIANT", {"IDENTETUDIANT", "SEMAINEFIN", "PLACEFIN"}, true}}};

// The one table here in which a second column, SEMAINE, carries the same flag as IDENT; in the two
// tables above IDENT has it alone. The index pairs week and course, the two values that describe a
// roll call.
const TDescriptionSQL kSQLAppel{"KAL_APPEL",
                                {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                 {"SEMAINE", TypeColonneSQL::Cardinal, 0, true},
                                 {"IDENTCOURS", TypeColonneSQL::Reference}},
                                "PK_KAL_APPEL",
                                {{"FK_APPELCOURS", "IDENTCOURS", "TXiCours"}},
                                {{"IX_KAL_APPEL", {"SEMAINE", "IDENTCOURS"}, true}}};

// The users' copy of the users base's supervisor; 0 without users base or
// copy.
uint32_t CopieDuSuperviseur(TBaseXi* base) {
  // The two tables come from different bases: the users from XiUtilisateursOriginaux, the copies
  // from the base passed in. The supervisor's number belongs to the first and means nothing in the
  // second, so it must go through GetCopieDeUtilisateur before an article may hold it.
  TXiUtilisateur* utilisateurs = XiUtilisateursOriginaux();
  auto* copies = TableKC<TXiCopieUtilisateur>(base);
  // A supervisor number of 0 stops here as well, so that 0 is not looked up as if it were a user.
  if (!utilisateurs || !copies || utilisateurs->NumeroSuperviseur == 0) return 0;
  return copies->GetCopieDeUtilisateur(utilisateurs->NumeroSuperviseur);
}

}  // namespace

// --- reasons

template <class F>
Intf<IResultat> TNetMotifAbsence_Base<F>::EnregistrementVersArticle(const F& f, TypeMotifAbsence& a, TypeNetCommande) {
  // Handed to each lookup below and returned at the end. No lookup stops the method, so every
  // field of the article is filled in whatever e holds on return.
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  a.Couleur = f.Couleur;
  a.Libelle = f.Libelle;
  a.EstParDefaut = f.EstParDefaut;
  a.EstJustifie = f.EstJustifie;
  // The stored idents are not used as numbers directly: each goes through ResoudreReference with
  // the table it points into, so letters must stay paired with this table and SMS with the next.
  auto* lettres = TableKC<TXiLettreType>(b);
  auto* sms = TableKC<TXiSMSType>(b);
  // The choice is made at compile time because the two records have different template fields.
  // With a plain if, both branches would be compiled for each F, and one would name members that F
  // does not have.
  if constexpr (std::is_same_v<F, TypeNetMotifAbsence>) {
    a.LettreTypeEleve = ResoudreReference(lettres, f.IdentLettreTypeEleve, false, xi, e);
    a.LettreTypeResponsable = ResoudreReference(lettres, f.IdentLettreTypeResponsable, false, xi, e);
    a.SMSTypeEleve = ResoudreReference(sms, f.IdentSMSTypeEleve, false, xi, e);
    a.SMSTypeResponsable = ResoudreReference(sms, f.IdentSMSTypeResponsable, false, xi, e);
  } else {
    a.LettreTypeEleve = ResoudreReference(lettres, f.IdentLettreType, false, xi, e);
    a.SMSTypeEleve = ResoudreReference(sms, f.IdentSMSType, false, xi, e);
    // The article belongs to the caller and is filled in place, so what the older record cannot
    // supply is set to 0 explicitly instead of keeping whatever the article held before.
    a.LettreTypeResponsable = 0;
    a.SMSTypeResponsable = 0;
  }
  return e;
}

// The reverse of the method above, with the same tables and the same optional references, going
// from numbers to stored idents. A field added to one must be added to the other, or it is lost
// between saving and loading.
template <class F>
Intf<IResultat> TNetMotifAbsence_Base<F>::ArticleVersEnregistrement(const TypeMotifAbsence& a, F& f, TypeNetCommande,
                                                                    uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  f.Ident = a.Ident;
  f.Couleur = a.Couleur;
  f.Libelle = a.Libelle;
  f.EstParDefaut = a.EstParDefaut;
  f.EstJustifie = a.EstJustifie;
  auto* lettres = TableKC<TXiLettreType>(b);
  auto* sms = TableKC<TXiSMSType>(b);
  if constexpr (std::is_same_v<F, TypeNetMotifAbsence>) {
    f.IdentLettreTypeEleve = ResoudreReferenceNumero(lettres, a.LettreTypeEleve, false, xi, e);
    f.IdentLettreTypeResponsable = ResoudreReferenceNumero(lettres, a.LettreTypeResponsable, false, xi, e);
    f.IdentSMSTypeEleve = ResoudreReferenceNumero(sms, a.SMSTypeEleve, false, xi, e);
    f.IdentSMSTypeResponsable = ResoudreReferenceNumero(sms, a.SMSTypeResponsable, false, xi, e);
  } else {
    // The older record has room for the student's templates alone. A reason with both a student's
    // and a guardian's letter keeps the first; read back, the guardian's is 0.
    f.IdentLettreType = ResoudreReferenceNumero(lettres, a.LettreTypeEleve, false, xi, e);
    f.IdentSMSType = ResoudreReferenceNumero(sms, a.SMSTypeEleve, false, xi, e);
  }
  return e;
}

template <class F>
bool TNetMotifAbsence_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                    TStructureTable& s) {
  // The kc:: is needed: inside the class the plain name finds this member, which hides the free
  // function of the same name. Both record versions declare the same columns.
  return kc::DeclarerStructureSQL(kSQLMotif, structures, s);
}

// The record arrives as an untyped pointer and is cast to F, so the caller must pass a record of
// exactly this reader's type. For the older record the body is empty and no column is filled.
template <class F>
void TNetMotifAbsence_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  if constexpr (std::is_same_v<F, TypeNetMotifAbsence>) {
    const auto& f = *static_cast<const F*>(enregistrement);
    // Columns are found by text, which the compiler cannot check: each name here has to match one
    // in kSQLMotif, and a column renamed there must be renamed here too.
    RemplirColonne(s, "IDENT", f.Ident);
    RemplirColonne(s, "COULEUR", f.Couleur);
    RemplirColonne(s, "LIBELLE", f.Libelle);
    RemplirColonne(s, "ESTPARDEFAUT", f.EstParDefaut);
    RemplirColonne(s, "ESTJUSTIFIE", f.EstJustifie);
    RemplirColonne(s, "IDENTLETTRETYPEELEVE", f.IdentLettreTypeEleve);
    RemplirColonne(s, "IDENTLETTRETYPERESPONSABLE", f.IdentLettreTypeResponsable);
    RemplirColonne(s, "IDENTSMSTYPEELEVE", f.IdentSMSTypeEleve);
    RemplirColonne(s, "IDENTSMSTYPERESPONSABLE", f.IdentSMSTypeResponsable);
  }
}

// The member definitions are in this .cpp, so other units can link only to the versions
// instantiated here. A new record type needs its own line, or the link fails for the classes built
// on it.
template class TNetMotifAbsence_Base<TypeNetMotifAbsence>;
template class TNetMotifAbsence_Base<TypeNetMotifAbsenceAvant10_0_1>;

// Works only on a table that had no reasons beforehand: with nombreAvant at 1 or more nothing is
// added, so a list that a user has cut down is not topped up again.
void TGestionnaireArticlesInitiauxMotifAbsence::CreerArticlesParDefaut(uint32_t nombreAvant) {
  auto* motifs = TableKC<TXiMotifAbsence>(FBaseXiKC);
  if (!motifs || nombreAvant > 0) return;
  struct Ligne {
    std::string Libelle;
    TColor Couleur;
    bool EstJustifie;
    bool EstParDefaut;
  };
  // Rebuilt on each call, so the labels are fetched at that moment. The order of the rows is the
  // order of creation. The first row alone is the default reason, and three are unjustified: the
  // first, the ninth and the last.
  const Ligne lignes[] = {
      {rs::NetTableKCMotifAbsence_RS_MotifNonEncoreConnu(), 0xC0C0C0, false, true},
      {rs::NetTableKCMotifAbsence_RS_ExclusionTemporaire(), 0x0000FF, true, false},
      {rs::NetTableKCMotifAbsence_RS_MaladieAvecCertificat(), 0x00FF00, true, false},
      {rs::NetTableKCMotifAbsence_RS_MaladieSansCertificat(), 0x008000, true, false},
      {rs::NetTableKCMotifAbsence_RS_ProblemeTransport(), 0xFF0000, true, false},
      {rs::NetTableKCMotifAbsence_RS_RaisonFamiliale(), 0x00FFFF, true, false},
      {rs::NetTableKCMotifAbsence_RS_RDVMedicalExterieur(), 0x408000, true, false},
      {rs::NetTableKCMotifAbsence_RS_RDVAdministratif(), 0x0080FF, true, false},
      {rs::NetTableKCMotifAbsence_RS_SansExcuses(), 0x8080FF, false, false},
      {rs::Absences_RS_MotifJustifie(), 0x80FF80, true, false},
      {rs::Absences_RS_MotifInjustifie(), 0x8080FF, false, false},
  };
  for (const Ligne& l : lignes) {
    TypeMotifAbsence m;
    // Has to come before the four assignments, which override what it sets. A fresh article for
    // each row keeps one row's values out of the next; fields not assigned below, such as the
    // templates, stay as initialised.
    motifs->InitialiserArticle(m);
    m.Libelle = l.Libelle;
    m.Couleur = l.Couleur;
    m.EstJustifie = l.EstJustifie;
    m.EstParDefaut = l.EstParDefaut;
    // nombreAvant was counted earlier and the table may have gained reasons since. Comparing
    // labels against the present content keeps a second call from making the same reason twice.
    if (!motifs->FIndexLibelle->ListeNumerosDe(&TypeMotifAbsence::Libelle, m.Libelle).empty()) continue;
    // A missing service ends the whole method, since no later row could be created either; an
    // exception from the creation below costs just its own row.
    Intf<IServiceMotifAbsence> service = ServiceBase<IServiceMotifAbsence>(FBaseXiKC);
    if (!service) return;
    // The try is inside the loop so that one refusal does not prevent the rows after it. Only
    // exceptions derived from std::exception are absorbed; others leave the method.
    try {
      uint32_t cree = 0;
      // The article serves as a model. The number returned in cree is not needed, as nothing here
      // refers to the new reason afterwards.
      service->CreerSurModele(m, cree);
    } catch (const std::exception&) {
      // That reason is left out.
    }
  }
}

// The version beside an older reader is the one at which its layout ended. A 10.0.0 file has the
// single letter and SMS and goes to the older reader; from 10.0.1 on the four-template record
// applies.
TDeclarationTable TInstanciateurMotifAbsence::Declaration() {
  TDeclarationTable d =
      DeclarationTable<TNetMotifAbsence>("MOTIFABSENCE", typeid(TXiMotifAbsence), TypeVersion{10, 0, 0, 0});
  d.Anciens = {{TypeVersion{10, 0, 1}, FabriqueNetXi<TNetMotifAbsenceAvant10_0_1>(), nullptr}};
  // Ties the default reasons to this table. Of the three declarations in these sources this is the
  // only one that sets a manager, so absences and roll calls start with no articles of their own.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMotifAbsence>(b));
  };
  return d;
}

// --- absences

template <class F>
Intf<IResultat> TNetAbsenceEleve_Base<F>::EnregistrementVersArticle(const F& f, TypeAbsenceEleve& a, TypeNetCommande) {
  // One body serves four record layouts. Fields common to them all are copied first; the three
  // compile-time choices further down deal with the reason, the extra letters and the modifier.
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  auto* lettres = TableKC<TXiLettreType>(b);
  auto* sms = TableKC<TXiSMSType>(b);
  auto* motifs = TableKC<TXiMotifAbsence>(b);
  a.Ident = f.Ident;
  a.SemaineDebut = f.SemaineDebut;
  // Records from before 10.0.0 store places unsigned, later ones signed, and the article is
  // signed. The cast changes nothing for the later ones; for the oldest, a stored 0xFFFFFFFF
  // becomes -1.
  a.PlaceDebut = static_cast<int32_t>(f.PlaceDebut);
  a.SemaineFin = f.SemaineFin;
  a.PlaceFin = static_cast<int32_t>(f.PlaceFin);
  a.Reglee = f.Reglee;
  a.CompteurLettresEnvoyees = f.CompteurLettresEnvoyees;
  a.CompteurSMSEnvoyes = f.CompteurSMSEnvoyes;
  // The true marks the student as required; the other references of the absence pass false, so an
  // absence may exist without a reason or templates, but not without its student.
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(b), f.IdentEleve, true, xi, e);
  if constexpr (std::is_same_v<F, TypeNetAbsenceEleveAvant10_0_0>) {
    // The reason is found in the open base, not in the file, so the number is used as it is,
    // without ResoudreReference. Example: a settled absence where GetMotifJustifie gives 0 and
    // GetMotifParDefaut gives 4 gets reason 4. With no reasons table, or when both give 0, it
    // stays 0.
    uint32_t motif = 0;
    if (motifs) {
      motif = f.Reglee ? motifs->GetMotifJustifie() : motifs->GetMotifInjustifie();
      if (motif == 0) motif = motifs->GetMotifParDefaut();
    }
    a.NumeroMotifAbsence = motif;
  } else {
    a.NumeroMotifAbsence = ResoudreReference(motifs, f.IdentMotifAbsence, false, xi, e);
  }
  a.NumeroLettreTypeEleve = ResoudreReference(lettres, f.IdentLettreTypeEleve, false, xi, e);
  a.NumeroLettreTypeResponsable = ResoudreReference(lettres, f.IdentLettreTypeResponsable, false, xi, e);
  a.NumeroSMSTypeEleve = ResoudreReference(sms, f.IdentSMSTypeEleve, false, xi, e);
  a.NumeroSMSTypeResponsable = ResoudreReference(sms, f.IdentSMSTypeResponsable, false, xi, e);
  // is_base_of is also true for a class and itself, so this covers the 12.0.1 predecessor and the
  // current record derived from it. The two oldest records are separate structs without these
  // three letters and take the other branch.
  if constexpr (std::is_base_of_v<TypeNetAbsenceEleveAvant12_0_1, F>) {
    a.NumeroLettreTypeMaitreDeStage = ResoudreReference(lettres, f.IdentLettreTypeMaitreDeStage, false, xi, e);
    a.NumeroLettreTypeTuteur = ResoudreReference(lettres, f.IdentLettreTypeTuteur, false, xi, e);
    a.NumeroLettreTypeResponsableDeStage =
        ResoudreReference(lettres, f.IdentLettreTypeResponsableDeStage, false, xi, e);
  } else {
    a.NumeroLettreTypeMaitreDeStage = 0;
    a.NumeroLettreTypeTuteur = 0;
    a.NumeroLettreTypeResponsableDeStage = 0;
  }
  if constexpr (std::is_same_v<F, TypeNetAbsenceEleve>) {
    // The kind must be set before the number: the next line uses it to choose the table in which
    // the modifier's ident is looked up.
    a.Modifiant.Genre = GenreModifiantLu(f.GenreModifiant);
    a.Modifiant.Numero = ResoudreReference(TableDuModifiant(b, a.Modifiant.Genre), f.IdentModifiant, false, xi, e);
  } else {
    a.Modifiant.Genre = TypeGenreModifiant::dmUtilisateur;
    // Files without a modifier need one supplied. The result is 0 when the supervisor or the copy
    // cannot be found, and the absence is still read.
    a.Modifiant.Numero = CopieDuSuperviseur(b);
  }
  // Comes after the places are copied, since it works on the article's values. Without a
  // conversion in progress g is null and the places stand as read. When the places do not fit, the
  // abandon result is returned in place of e, whatever the lookups had put there.
  if (TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(b))
    if (!g->ConvertirPlaceDebutEtPlaceFin(a.PlaceDebut, a.PlaceFin))
      return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(
          Nouveau<TErreurAbandonLectureArticle>(rs::NetTableKCAbsenceEleve_RS_AbsenceHorsGrille()))));
  return e;
}

template <class F>
Intf<IResultat> TNetAbsenceEleve_Base<F>::ArticleVersEnregistrement(const TypeAbsenceEleve& a, F& f, TypeNetCommande,
                                                                    uint32_t) {
  Intf<IResultat> e;
  // Unlike the reasons, whose older record can also be written, an older absence record is left as
  // the caller passed it, and the result is returned without any lookup having been made.
  if constexpr (std::is_same_v<F, TypeNetAbsenceEleve>) {
    TBaseXiKC* b = this->FBaseXiKC;
    TXiClientServeur_* xi = this->FXi;
    auto* lettres = TableKC<TXiLettreType>(b);
    auto* sms = TableKC<TXiSMSType>(b);
    f.Ident = a.Ident;
    f.SemaineDebut = a.SemaineDebut;
    f.PlaceDebut = a.PlaceDebut;
    f.SemaineFin = a.SemaineFin;
    f.PlaceFin = a.PlaceFin;
    f.Reglee = a.Reglee;
    f.CompteurLettresEnvoyees = a.CompteurLettresEnvoyees;
    f.CompteurSMSEnvoyes = a.CompteurSMSEnvoyes;
    f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(b), a.NumeroEleve, true, xi, e);
    f.IdentMotifAbsence = ResoudreReferenceNumero(TableKC<TXiMotifAbsence>(b), a.NumeroMotifAbsence, false, xi, e);
    f.IdentLettreTypeEleve = ResoudreReferenceNumero(lettres, a.NumeroLettreTypeEleve, false, xi, e);
    f.IdentLettreTypeResponsable = ResoudreReferenceNumero(lettres, a.NumeroLettreTypeResponsable, false, xi, e);
    f.IdentLettreTypeMaitreDeStage = ResoudreReferenceNumero(lettres, a.NumeroLettreTypeMaitreDeStage, false, xi, e);
    f.IdentLettreTypeTuteur = ResoudreReferenceNumero(lettres, a.NumeroLettreTypeTuteur, false, xi, e);
    f.IdentLettreTypeResponsableDeStage =
        ResoudreReferenceNumero(lettres, a.NumeroLettreTypeResponsableDeStage, false, xi, e);
    f.IdentSMSTypeEleve = ResoudreReferenceNumero(sms, a.NumeroSMSTypeEleve, false, xi, e);
    f.IdentSMSTypeResponsable = ResoudreReferenceNumero(sms, a.NumeroSMSTypeResponsable, false, xi, e);
    // Stored as a single byte, the width of the record's field; GenreModifiantLu checks it on the
    // way back in.
    f.GenreModifiant = static_cast<uint8_t>(a.Modifiant.Genre);
    // The table is chosen by kind exactly as in reading. If the two choices differed, the ident
    // would be resolved against another table and could name the wrong modifier.
    f.IdentModifiant =
        ResoudreReferenceNumero(TableDuModifiant(b, a.Modifiant.Genre), a.Modifiant.Numero, false, xi, e);
  } else {
    // Older readers only read.
    (void)a;
    (void)f;
  }
  return e;
}

template <class F>
void TNetAbsenceEleve_Base<F>::AvantLecture(Intf<IResultat>& erreurs) {
  // The inherited preparation is called explicitly because this override replaces it. For the
  // current record it is all that happens.
  TNetXiKCType<TypeAbsenceEleve, F>::AvantLecture(erreurs);
  // Holds for all three older records, although only the one before 10.0.0 derives its reason from
  // the settled flag. A table that already had reasons is not added to, as CreerArticlesParDefaut
  // then returns at once.
  if constexpr (!std::is_same_v<F, TypeNetAbsenceEleve>)
    if (this->FBaseXiKC) this->FBaseXiKC->CreerArticlesInitiaux(&typeid(TXiMotifAbsence), false);
}

template <class F>
bool TNetAbsenceEleve_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                    TStructureTable& s) {
  // All four readers declare the full set of columns, including those for which the older records
  // have no field.
  return kc::DeclarerStructureSQL(kSQLAbsence, structures, s);
}

template <class F>
void TNetAbsenceEleve_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The older records lack some of these fields, so the block must be discarded at compile time
  // for them; their readers then fill no column.
  if constexpr (std::is_same_v<F, TypeNetAbsenceEleve>) {
    const auto& f = *static_cast<const F*>(enregistrement);
    RemplirColonne(s, "IDENT", f.Ident);
    RemplirColonne(s, "SEMAINEDEBUT", f.SemaineDebut);
    RemplirColonne(s, "PLACEDEBUT", f.PlaceDebut);
    RemplirColonne(s, "SEMAINEFIN", f.SemaineFin);
    RemplirColonne(s, "PLACEFIN", f.PlaceFin);
    // Several columns are named differently from the fields that feed them: here the student,
    // further down IDENTLETTREMDS for IdentLettreTypeMaitreDeStage and the NB columns for the two
    // counters. Check against kSQLAbsence before changing either side.
    RemplirColonne(s, "IDENTETUDIANT", f.IdentEleve);
    RemplirColonne(s, "IDENTMOTIFABS", f.IdentMotifAbsence);
    RemplirColonne(s, "REGLEE", f.Reglee);
    RemplirColonne(s, "IDENTLETTREETUDIANT", f.IdentLettreTypeEleve);
    RemplirColonne(s, "IDENTLETTRERESP", f.IdentLettreTypeResponsable);
    RemplirColonne(s, "IDENTLETTREMDS", f.IdentLettreTypeMaitreDeStage);
    RemplirColonne(s, "IDENTLETTRETUTEUR", f.IdentLettreTypeTuteur);
    RemplirColonne(s, "IDENTLETTRERESPSTAGE", f.IdentLettreTypeResponsableDeStage);
    RemplirColonne(s, "IDENTSMSETUDIANT", f.IdentSMSTypeEleve);
    RemplirColonne(s, "IDENTSMSRESP", f.IdentSMSTypeResponsable);
    RemplirColonne(s, "NBLETTRESENVOYEES", f.CompteurLettresEnvoyees);
    RemplirColonne(s, "NBSMSENVOYES", f.CompteurSMSEnvoyes);
  }
}

// One line per record layout, needed for the same reason as for the reasons' class. Adding a
// reader also takes an entry in Declaration below.
template class TNetAbsenceEleve_Base<TypeNetAbsenceEleve>;
template class TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant12_0_1>;
template class TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant12_0_0>;
template class TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant10_0_0>;

// Bounds rise from oldest to newest, each the version at which a layout ended. So 9.0.0 belongs to
// the first reader, 11.0.0 to the second, 12.0.0 to the third, and 12.0.1 to the current record. A
// new layout needs the present one kept as a further older reader.
TDeclarationTable TInstanciateurAbsenceEleve::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetAbsenceEleve>(".ABE", typeid(TXiAbsenceEleve), TypeVersion{8, 0, 0, 0});
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetAbsenceEleveAvant10_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetAbsenceEleveAvant12_0_0>(), nullptr},
               {TypeVersion{12, 0, 1}, FabriqueNetXi<TNetAbsenceEleveAvant12_0_1>(), nullptr}};
  return d;
}

// --- roll calls

Intf<IResultat> TNetAppel::EnregistrementVersArticle(const TypeNetAppel& f, TypeAppel& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // No this-> is needed here, unlike in the templates above: TNetAppel has a fixed base class, so
  // the inherited members are found by their plain names.
  a.NumeroCours = ResoudreReference(TableKC<TXiCours>(FBaseXiKC), f.IdentCours, true, FXi, e);
  a.Semaine = f.Semaine;
  return e;
}

Intf<IResultat> TNetAppel::ArticleVersEnregistrement(const TypeAppel& a, TypeNetAppel& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  // The course is required in both directions, as the true shows: a roll call has no meaning
  // without its course. The week is a plain value and needs no lookup.
  f.IdentCours = ResoudreReferenceNumero(TableKC<TXiCours>(FBaseXiKC), a.NumeroCours, true, FXi, e);
  f.Semaine = a.Semaine;
  return e;
}

bool TNetAppel::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLAppel, structures, s);
}

// No choice by record type here, since roll calls have a single layout; the pointer must be to a
// TypeNetAppel.
void TNetAppel::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetAppel*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "SEMAINE", f.Semaine);
  RemplirColonne(s, "IDENTCOURS", f.IdentCours);
}

TDeclarationTable TInstanciateurAppel::Declaration() {
  // No older readers and an empty starting version: the same record is used for every file.
  // Changing the fields of TypeNetAppel would therefore affect the reading of existing files
  // unless the present layout is kept as an older reader.
  return DeclarationTable<TNetAppel>("APPEL", typeid(TXiAppel), TypeVersion{});
}

}  // namespace kc
