// "ACTIVITEENTREPRISE", "FONCTIONDANSENTREPRISE", "ENTREPRISE", "MAITREDESTAGE".
#include "netbase/tables/NetTableKC_Entreprise.h"

#include "netbase/tables/DeclarationTableKC.h"

namespace kc {

namespace {

// This description and kSQLFonction have the same two columns because RemplirNom fills both; a
// column added to one of them needs filling code of its own.
const TDescriptionSQL kSQLActivite{"KAL_ACTIVITEENTREPRISE",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 30}},
                                   "PK_KAL_ACTIVITEENTREPRISE",
                                   {},
                                   {{"IX_KAL_ACTIVITEENTREPRISE", {"NOM"}, true}}};

const TDescriptionSQL kSQLFonction{"KAL_FONCTIONDANSENTREPRISE",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 30}},
                                   "PK_KAL_FONCTIONDANSENTREPRISE",
                                   {},
                                   {{"IX_KAL_FONCTIONDANSENTREPRISE", {"NOM"}, true}}};

// The eight address columns, ADRESSE1 to IDENTPROVINCE, are left to TAdresseNetHelper;
// RemplirStructureSQL fills the others by name. The manager's mobile columns say TELPORT where the
// company's own say TELEPHONEPORTABLE, so one name can't be derived from the other. Each Reference
// column has a foreign key entry, whose last item names a data class as text that the compiler
// doesn't check. Both record layouts share this description, though the older one has no value for
// IDENTPROPRIETAIRE.
const TDescriptionSQL kSQLEntreprise{
    "KAL_ENTREPRISE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"NOM", TypeColonneSQL::Chaine, 30},
     {"ADRESSE1", TypeColonneSQL::Chaine, 60},
     {"ADRESSE2", TypeColonneSQL::Chaine, 60},
     {"ADRESSE3", TypeColonneSQL::Chaine, 60},
     {"ADRESSE4", TypeColonneSQL::Chaine, 60},
     {"CODEPOSTAL", TypeColonneSQL::Chaine, 5},
     {"IDENTLIEU", TypeColonneSQL::Reference},
     {"IDENTPAYS", TypeColonneSQL::Reference},
     {"IDENTPROVINCE", TypeColonneSQL::Reference},
     {"TELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLEINDICATIF", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLENUMERO", TypeColonneSQL::Chaine, 20},
     {"FAX", TypeColonneSQL::Chaine, 20},
     {"IDENTACTIVITEENTREPRISE", TypeColonneSQL::Reference},
     {"APE", TypeColonneSQL::Chaine, 5},
     {"IDENTRESPONSABLECIVILITE", TypeColonneSQL::Reference},
     {"RESPONSABLENOM", TypeColonneSQL::Chaine, 30},
     {"RESPONSABLEPRENOMS", TypeColonneSQL::Chaine, 30},
     {"IDENTRESPONSABLEFONCTION", TypeColonneSQL::Reference},
     {"RESPONSABLEMAIL", TypeColonneSQL::Chaine, 30},
     {"RESPONSABLETELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
     {"RESPONSABLETELPORTINDICATIF", TypeColonneSQL::Chaine, 20},
     {"RESPONSABLETELPORTNUMERO", TypeColonneSQL::Chaine, 20},
     {"RESPONSABLEFAX", TypeColonneSQL::Chaine, 20},
     {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference}},
    "PK_KAL_ENTREPRISE",
    {{"FK_ENTREPRISELIEU", "IDENTLIEU", "TXiLieu"},
     {"FK_ENTREPRISEPAYS", "IDENTPAYS", "TXiPays"},
     {"FK_ENTREPRISEPROVINCE", "IDENTPROVINCE", "TXiProvince"},
     {"FK_ENTREPRISEACTIVITE", "IDENTACTIVITEENTREPRISE", "TXiActiviteEntreprise"},
     {"FK_RESPONSABLEENTREPRISECIV", "IDENTRESPONSABLECIVILITE", "TXiCivilite"},
     {"FK_RESPONSABLEENTREPRISEFONCT", "IDENTRESPONSABLEFONCTION", "TXiFonctionDansEntreprise"},
     {"FK_ENTREPRISEPROPRIO", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
    {{"IX_KAL_ENTREPRISE", {"NOM"}, true}}};

const TDescriptionSQL kSQLMaitreDeStage{
    "KAL_MAITREDESTAGE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTCIVILITE", TypeColonneSQL::Reference},
     {"NOM", TypeColonneSQL::Chaine, 30},
     {"PRENOMS", TypeColonneSQL::Chaine, 30},
     {"EMAIL", TypeColonneSQL::Chaine, 30},
     {"TELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLEINDICATIF", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLENUMERO", TypeColonneSQL::Chaine, 20},
     {"FAX", TypeColonneSQL::Chaine, 20},
     {"IDENTENTREPRISE", TypeColonneSQL::Reference},
     {"IDENTFONCTION", TypeColonneSQL::Reference},
     {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference}},
    "PK_KAL_MAITREDESTAGE",
    {{"FK_MAITREDESTAGECIVILITE", "IDENTCIVILITE", "TXiCivilite"},
     {"FK_MAITREDESTAGEENTREPRISE", "IDENTENTREPRISE", "TXiEntreprise"},
     {"FK_MAITREDESTAGEFONCTION", "IDENTFONCTION", "TXiFonctionDansEntreprise"},
     {"FK_MAITREDESTAGEPROPRIO", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
    {{"IX_KAL_MAITREDESTAGE", {"NOM"}, true}}};

// The first file version that holds these tables, passed by each of the four Declaration methods
// below.
const TypeVersion kVersion10{10, 0, 0, 0};

// Serves the two tables whose export is just an ident and a name. F must be the record type the
// pointer really points to: the cast from void isn't checked, so naming the other table's type
// would compile as well.
template <class F>
void RemplirNom(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
}

}  // namespace

// --- activities and positions

bool TNetActiviteEntreprise::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  // The kc:: is needed: the plain name would find this member, which takes two arguments, and not
  // the namespace function that also takes the description.
  return kc::DeclarerStructureSQL(kSQLActivite, structures, s);
}
void TNetActiviteEntreprise::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  RemplirNom<TypeNetActiviteEntreprise>(s, enregistrement);
}
TDeclarationTable TInstanciateurActiviteEntreprise::Declaration() {
  return DeclarationTable<TNetActiviteEntreprise>("ACTIVITEENTREPRISE", typeid(TXiActiviteEntreprise), kVersion10);
}

bool TNetFonctionDansEntreprise::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLFonction, structures, s);
}
void TNetFonctionDansEntreprise::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  RemplirNom<TypeNetFonctionDansEntreprise>(s, enregistrement);
}
TDeclarationTable TInstanciateurFonctionDansEntreprise::Declaration() {
  return DeclarationTable<TNetFonctionDansEntreprise>("FONCTIONDANSENTREPRISE", typeid(TXiFonctionDansEntreprise), kVersion10);
}

// --- companies

template <class F>
Intf<IResultat> TNetEntreprise_Base<F>::EnregistrementVersArticle(const F& f, TypeEntreprise& a, TypeNetCommande) {
  // Nothing tests e before the return, so a reference that can't be resolved doesn't stop the
  // conversion: the fields after it are still filled, and the caller gets the article along with
  // the error. It stays null when no call sets it.
  Intf<IResultat> e;
  // The this-> is required: the base class depends on F, so the compiler wouldn't look there for a
  // plain FBaseXiKC or FXi.
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  // The helper takes the target before the source in both directions; here the article's address
  // is written from the record's.
  TAdresseNetHelper::NetAdresseToAdresse(b, xi, e, a.Adresse, f.Adresse);
  a.TelephoneFixe = f.TelephoneFixe;
  a.TelephonePortable = f.TelephonePortable;
  a.Fax = f.Fax;
  // The record holds the ident used in the file, the article the number used in memory; the lookup
  // in the activity table turns one into the other. The false goes with an optional reference,
  // where ident 0 means none.
  a.NumeroActiviteEntreprise =
      ResoudreReference(TableKC<TXiActiviteEntreprise>(b), f.IdentActiviteEntreprise, false, xi, e);
  a.APE = f.APE;
  const TypeNetResponsableEntreprise& r = f.Responsable;
  a.Responsable.NumeroCivilite = ResoudreReference(TableKC<TXiCivilite>(b), r.IdentCivilite, false, xi, e);
  a.Responsable.Nom = r.Nom;
  a.Responsable.Prenoms = r.Prenoms;
  a.Responsable.NumeroFonction = ResoudreReference(TableKC<TXiFonctionDansEntreprise>(b), r.IdentFonction, false, xi, e);
  a.Responsable.Email = r.Email;
  a.Responsable.TelephoneFixe = r.TelephoneFixe;
  a.Responsable.TelephonePortable = r.TelephonePortable;
  a.Responsable.Fax = r.Fax;
  // The record of older files has no IdentProprietaire, so the choice must be made at compile
  // time: with a plain if, the first branch would still be compiled for that record and fail. The
  // else writes 0 rather than leaving whatever the article held before.
  if constexpr (std::is_same_v<F, TypeNetEntreprise>)
    a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(b), f.IdentProprietaire, false, xi, e);
  else
    a.Proprietaire = 0;
  return e;
}

// The reverse of the reading side: ResoudreReferenceNumero turns article numbers back into file
// idents, once for each reference resolved there. A field added to one conversion has to be added
// to the other, or its value is lost over a save and reload.
template <class F>
Intf<IResultat> TNetEntreprise_Base<F>::ArticleVersEnregistrement(const TypeEntreprise& a, F& f, TypeNetCommande,
                                                                 uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  TAdresseNetHelper::AdresseToNetAdresse(b, xi, e, f.Adresse, a.Adresse);
  f.TelephoneFixe = a.TelephoneFixe;
  f.Fax = a.Fax;
  f.TelephonePortable = a.TelephonePortable;
  f.IdentActiviteEntreprise =
      ResoudreReferenceNumero(TableKC<TXiActiviteEntreprise>(b), a.NumeroActiviteEntreprise, false, xi, e);
  f.APE = a.APE;
  TypeNetResponsableEntreprise& r = f.Responsable;
  r.IdentCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(b), a.Responsable.NumeroCivilite, false, xi, e);
  r.Nom = a.Responsable.Nom;
  r.Prenoms = a.Responsable.Prenoms;
  r.IdentFonction =
      ResoudreReferenceNumero(TableKC<TXiFonctionDansEntreprise>(b), a.Responsable.NumeroFonction, false, xi, e);
  r.Email = a.Responsable.Email;
  r.TelephoneFixe = a.Responsable.TelephoneFixe;
  r.TelephonePortable = a.Responsable.TelephonePortable;
  r.Fax = a.Responsable.Fax;
  // There is no else because the older record has nothing to set: a company written in that layout
  // loses its owner, and reading it back gives 0.
  if constexpr (std::is_same_v<F, TypeNetEntreprise>)
    f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(b), a.Proprietaire, false, xi, e);
  return e;
}

template <class F>
bool TNetEntreprise_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLEntreprise, structures, s);
}

template <class F>
void TNetEntreprise_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must come from a table of this same layout: the older record has no owner, and
  // reading one through the current type would run past its end.
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  TAdresseNetHelper::RemplirColonnesSQL(s, f.Adresse);
  RemplirColonne(s, "TELEPHONEFIXE", f.TelephoneFixe);
  RemplirColonne(s, "TELEPHONEPORTABLEINDICATIF", f.TelephonePortable.Indicatif);
  RemplirColonne(s, "TELEPHONEPORTABLENUMERO", f.TelephonePortable.Numero);
  RemplirColonne(s, "FAX", f.Fax);
  RemplirColonne(s, "IDENTACTIVITEENTREPRISE", f.IdentActiviteEntreprise);
  RemplirColonne(s, "APE", f.APE);
  RemplirColonne(s, "IDENTRESPONSABLECIVILITE", f.Responsable.IdentCivilite);
  RemplirColonne(s, "RESPONSABLENOM", f.Responsable.Nom);
  RemplirColonne(s, "RESPONSABLEPRENOMS", f.Responsable.Prenoms);
  RemplirColonne(s, "IDENTRESPONSABLEFONCTION", f.Responsable.IdentFonction);
  RemplirColonne(s, "RESPONSABLEMAIL", f.Responsable.Email);
  RemplirColonne(s, "RESPONSABLETELEPHONEFIXE", f.Responsable.TelephoneFixe);
  RemplirColonne(s, "RESPONSABLETELPORTINDICATIF", f.Responsable.TelephonePortable.Indicatif);
  RemplirColonne(s, "RESPONSABLETELPORTNUMERO", f.Responsable.TelephonePortable.Numero);
  RemplirColonne(s, "RESPONSABLEFAX", f.Responsable.Fax);
  if constexpr (std::is_same_v<F, TypeNetEntreprise>) RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

// The members are defined in this source file, so other files can link to them only for the
// layouts instantiated here. A new record layout needs its own line, or its class fails at link
// time.
template class TNetEntreprise_Base<TypeNetEntreprise>;
template class TNetEntreprise_Base<TypeNetEntrepriseAvant11_0_0>;

TDeclarationTable TInstanciateurEntreprise::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetEntreprise>("ENTREPRISE", typeid(TXiEntreprise), kVersion10);
  // Files below 11.0.0 are read with the older record: version 10.3 uses it, 11.0.0 uses the
  // current one. The bound has to stay in step with the version in which the owner joined the
  // record.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetEntrepriseAvant11_0_0>(), nullptr}};
  return d;
}

// --- supervisors

template <class F>
Intf<IResultat> TNetMaitreDeStage_Base<F>::EnregistrementVersArticle(const F& f, TypeMaitreDeStage& a,
                                                                    TypeNetCommande) {
  // The record's NumeroCivilite, NumeroEntreprise and NumeroFonction hold file idents in spite of
  // their names; the article's fields of the same names receive the resolved numbers. A plain copy
  // in place of a lookup would mix up the two.
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  a.NumeroCivilite = ResoudreReference(TableKC<TXiCivilite>(b), f.NumeroCivilite, false, xi, e);
  a.Nom = f.Nom;
  a.Prenoms = f.Prenoms;
  a.Email = f.Email;
  a.TelephoneFixe = f.TelephoneFixe;
  a.TelephonePortable = f.TelephonePortable;
  a.Fax = f.Fax;
  a.NumeroEntreprise = ResoudreReference(TableKC<TXiEntreprise>(b), f.NumeroEntreprise, false, xi, e);
  a.NumeroFonction = ResoudreReference(TableKC<TXiFonctionDansEntreprise>(b), f.NumeroFonction, false, xi, e);
  // The same compile-time choice as for the companies: the record used before 11.0.4 has no owner
  // field, so the article gets 0.
  if constexpr (std::is_same_v<F, TypeNetMaitreDeStage>)
    a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(b), f.IdentProprietaire, false, xi, e);
  else
    a.Proprietaire = 0;
  return e;
}

// Mirrors the reading side, with numbers turned back into idents. In the older layout the owner is
// dropped, since the record has no field for it.
template <class F>
Intf<IResultat> TNetMaitreDeStage_Base<F>::ArticleVersEnregistrement(const TypeMaitreDeStage& a, F& f,
                                                                    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  f.Ident = a.Ident;
  f.NumeroCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(b), a.NumeroCivilite, false, xi, e);
  f.Nom = a.Nom;
  f.Prenoms = a.Prenoms;
  f.Email = a.Email;
  f.TelephoneFixe = a.TelephoneFixe;
  f.TelephonePortable = a.TelephonePortable;
  f.Fax = a.Fax;
  f.NumeroEntreprise = ResoudreReferenceNumero(TableKC<TXiEntreprise>(b), a.NumeroEntreprise, false, xi, e);
  f.NumeroFonction = ResoudreReferenceNumero(TableKC<TXiFonctionDansEntreprise>(b), a.NumeroFonction, false, xi, e);
  if constexpr (std::is_same_v<F, TypeNetMaitreDeStage>)
    f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(b), a.Proprietaire, false, xi, e);
  return e;
}

template <class F>
bool TNetMaitreDeStage_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                     TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLMaitreDeStage, structures, s);
}

template <class F>
void TNetMaitreDeStage_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCIVILITE", f.NumeroCivilite);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "PRENOMS", f.Prenoms);
  RemplirColonne(s, "EMAIL", f.Email);
  RemplirColonne(s, "TELEPHONEFIXE", f.TelephoneFixe);
  RemplirColonne(s, "TELEPHONEPORTABLEINDICATIF", f.TelephonePortable.Indicatif);
  RemplirColonne(s, "TELEPHONEPORTABLENUMERO", f.TelephonePortable.Numero);
  RemplirColonne(s, "FAX", f.Fax);
  // The field already holds an ident, despite its name, so it goes into the foreign key column
  // without a lookup.
  RemplirColonne(s, "IDENTENTREPRISE", f.NumeroEntreprise);
  RemplirColonne(s, "IDENTFONCTION", f.NumeroFonction);
  if constexpr (std::is_same_v<F, TypeNetMaitreDeStage>) RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

template class TNetMaitreDeStage_Base<TypeNetMaitreDeStage>;
template class TNetMaitreDeStage_Base<TypeNetMaitreDeStageAvant11_0_4>;

TDeclarationTable TInstanciateurMaitreDeStage::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetMaitreDeStage>("MAITREDESTAGE", typeid(TXiMaitreDeStage), kVersion10);
  // The bound isn't that of the companies. A file of version 11.0.2 is read with the current
  // company record and the older supervisor record, so its companies can have an owner while its
  // supervisors get none.
  d.Anciens = {{TypeVersion{11, 0, 4}, FabriqueNetXi<TNetMaitreDeStageAvant11_0_4>(), nullptr}};
  return d;
}

}  // namespace kc
