// "RSP" and "REB".
#include "netbase/tables/NetTableKC_Responsable.h"

#include "app/langue/ChainesRessources.h"
#include "model/Eleves.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "netbase/tables/NetTableKC_Eleve.h"

namespace kc {

namespace {

// Converts guardians and student-guardian links between their file records and the data-model
// articles, fills their SQL rows, and gives identities to the guardians of older files. Reading
// turns stored identifiers into article numbers through the other tables of the same base, and
// writing does the reverse; both gather errors in one result that starts empty. Each Declaration
// ties a file tag to the current record layout and to the older ones. For an older file, the
// guardians' Instancier also registers a converter that walks the guardians and creates a login
// and password for each.
const TDescriptionSQL kSQLResponsable{"KAL_RESPONSABLE",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"NOM", TypeColonneSQL::Chaine, 50, true},
                                       {"PRENOMS", TypeColonneSQL::Chaine, 30, true},
                                       {"IDENTCIVILITE", TypeColonneSQL::Reference},
                                       {"IDENTSITUATION", TypeColonneSQL::Reference},
                                       {"IDENTPROFESSION", TypeColonneSQL::Reference},
                                       {"ADRESSE1", TypeColonneSQL::Chaine, 60},
                                       {"ADRESSE2", TypeColonneSQL::Chaine, 60},
                                       {"ADRESSE3", TypeColonneSQL::Chaine, 60},
                                       {"ADRESSE4", TypeColonneSQL::Chaine, 60},
                                       {"CODEPOSTAL", TypeColonneSQL::Chaine, 8},
                                       {"IDENTLIEU", TypeColonneSQL::Reference},
                                       {"IDENTPAYS", TypeColonneSQL::Reference},
                                       {"IDENTPROVINCE", TypeColonneSQL::Reference},
                                       {"EMAIL", TypeColonneSQL::Chaine, 100},
                                       {"TELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
                                       {"TELEPHONEPORTABLEINDICATIF", TypeColonneSQL::Chaine, 20},
                                       {"TELEPHONEPORTABLENUMERO", TypeColonneSQL::Chaine, 20},
                                       {"TELEPHONEBUREAU", TypeColonneSQL::Chaine, 20},
                                       {"SMSAUTORISE", TypeColonneSQL::Boolean},
                                       {"DESTINATAIREENVOIINFO", TypeColonneSQL::Boolean}},
                                      "PK_KAL_RESPONSABLE",
                                      {{"FK_RESPONSABLECIVILITE", "IDENTCIVILITE", "TXiCivilite"},
                                       {"FK_RESPONSABLESITUATION", "IDENTSITUATION", "TXiSituation"},
                                       {"FK_RESPONSABLEPROFESSION", "IDENTPROFESSION", "TXiProfession"},
                                       {"FK_RESPONSABLELIEU", "IDENTLIEU", "TXiLieu"},
                                       {"FK_RESPONSABLEPAYS", "IDENTPAYS", "TXiPays"},
                                       {"FK_RESPONSABLEPROVINCE", "IDENTPROVINCE", "TXiProvince"}},
                                      {{"IX_KAL_RESPONSABLE", {"NOM", "PRENOMS", "ADRESSE1", "IDENTCIVILITE"}, true}}};

// The column names are the keys that RemplirStructureSQL passes to RemplirColonne, so a rename has
// to be made in both places. The two indexes start with the student: one pairs it with the
// guardian, the other with the level.
const TDescriptionSQL kSQLRelationResponsable{
    "KAL_REL_ETUDIANTRESPONSABLE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"NIVEAU", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTETUDIANT", TypeColonneSQL::Reference},
     {"IDENTRESPONSABLE", TypeColonneSQL::Reference},
     {"IDENTLIENPARENTE", TypeColonneSQL::Reference}},
    "PK_KAL_RELETUDIANTRESPONSABLE",
    {{"FK_RELETUDIANTRESPETUDIANT", "IDENTETUDIANT", "TXiEleve"},
     {"FK_RELETUDIANTRESPRESPONSABLE", "IDENTRESPONSABLE", "TXiResponsable"},
     {"FK_RELETUDIANTRESPLIENPARENTE", "IDENTLIENPARENTE", "TXiLienParente"}},
    {{"IX_KAL_RELETUDIANTRESP", {"IDENTETUDIANT", "IDENTRESPONSABLE"}, true},
     {"IX_KAL_RELETUDIANTNIVEAU", {"IDENTETUDIANT", "NIVEAU"}, true}}};

}  // namespace

// One body serves three readers: F is the record layout and B the base class, which differs
// between the current and the older readers. The fields used here must therefore exist under the
// same names in each layout. Members of the base are reached through this-> because
// B<TypeResponsable, F> is a dependent base, where a plain name would not be found.
template <class F, template <class, class> class B>
Intf<IResultat> TNetResponsable_Base<F, B>::EnregistrementVersArticle(const F& f, TypeResponsable& a,
                                                                      TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  a.Prenoms = f.Prenoms;
  a.EMail = f.EMail;
  a.TelephoneFixe = f.TelephoneFixe;
  a.PortableModifie = f.PortableModifie;
  a.TelephonePortable = f.TelephonePortable;
  a.TelephoneBureau = f.TelephoneBureau;
  a.SMSAutorise = f.SMSAutorise;
  a.DestinataireEnvoiInfo = f.DestinataireEnvoiInfo;
  // The address goes through its helper, which gets the base, the table and e just as the lookups
  // below do, so its problems end up in the same result.
  TAdresseNetHelper::NetAdresseToAdresse(b, this->FXi, e, a.Adresse, f.Adresse);
  // The last argument is the number used when the lookup finds nothing. A guardian stored with
  // situation 7, where no such situation is left, is read with NumeroSituation 0 and is not lost.
  a.NumeroSituation = ResoudreReference(TableKC<TXiSituation>(b), f.IdentSituation, false, this->FXi, e, true, 0);
  a.NumeroCivilite = ResoudreReference(TableKC<TXiCivilite>(b), f.IdentCivilite, false, this->FXi, e, true, 0);
  a.NumeroProfession = ResoudreReference(TableKC<TXiProfession>(b), f.IdentProfession, false, this->FXi, e, true, 0);
  return e;
}

// The template's body is in a .cpp, so each pair of layout and base class used by a concrete
// reader must be instantiated here; a new layout without its line would fail at link time. The
// first two pairs share one record and differ by base class, while the third reads the record that
// has one more Boolean, EMailModifier.
template class TNetResponsable_Base<TypeNetResponsable, TNetXiKCType>;
template class TNetResponsable_Base<TypeNetResponsable, TNetXiKCTypeAncien>;
template class TNetResponsable_Base<TypeNetResponsableAvant_10_0_0, TNetXiKCTypeAncien>;

// Mirror of the reader for the current layout: a field added to one has to be added to the other,
// or it is lost on a save and reload. The older readers define no writing of their own.
Intf<IResultat> TNetResponsable::ArticleVersEnregistrement(const TypeResponsable& a, TypeNetResponsable& f,
                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.Prenoms = a.Prenoms;
  f.EMail = a.EMail;
  f.TelephoneFixe = a.TelephoneFixe;
  f.PortableModifie = a.PortableModifie;
  f.TelephonePortable = a.TelephonePortable;
  f.TelephoneBureau = a.TelephoneBureau;
  f.SMSAutorise = a.SMSAutorise;
  f.DestinataireEnvoiInfo = a.DestinataireEnvoiInfo;
  TAdresseNetHelper::AdresseToNetAdresse(FBaseXiKC, FXi, e, f.Adresse, a.Adresse);
  // The false marks the reference as optional. The reader can leave 0 in these three numbers, so
  // such a guardian has to remain writable.
  f.IdentSituation = ResoudreReferenceNumero(TableKC<TXiSituation>(FBaseXiKC), a.NumeroSituation, false, FXi, e);
  f.IdentCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(FBaseXiKC), a.NumeroCivilite, false, FXi, e);
  f.IdentProfession = ResoudreReferenceNumero(TableKC<TXiProfession>(FBaseXiKC), a.NumeroProfession, false, FXi, e);
  return e;
}

// The kc:: prefix is needed: inside the class the plain name finds this method first, and its two
// parameters do not fit the call with three arguments.
bool TNetResponsable::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLResponsable, structures, s);
}

// The cast from void* is not checked, so the caller must pass a TypeNetResponsable.
// PortableModifie has no column in kSQLResponsable and is therefore not written here.
void TNetResponsable::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetResponsable*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "PRENOMS", f.Prenoms);
  RemplirColonne(s, "IDENTCIVILITE", f.IdentCivilite);
  RemplirColonne(s, "IDENTSITUATION", f.IdentSituation);
  RemplirColonne(s, "IDENTPROFESSION", f.IdentProfession);
  // Covers the street lines, postcode, place, country and province, which is why those columns of
  // kSQLResponsable are not filled one by one here.
  TAdresseNetHelper::RemplirColonnesSQL(s, f.Adresse);
  RemplirColonne(s, "EMAIL", f.EMail);
  RemplirColonne(s, "TELEPHONEFIXE", f.TelephoneFixe);
  // The mobile number is one value in the record but two columns in SQL, the dialling prefix and
  // the number.
  RemplirColonne(s, "TELEPHONEPORTABLEINDICATIF", f.TelephonePortable.Indicatif);
  RemplirColonne(s, "TELEPHONEPORTABLENUMERO", f.TelephonePortable.Numero);
  RemplirColonne(s, "TELEPHONEBUREAU", f.TelephoneBureau);
  RemplirColonne(s, "SMSAUTORISE", f.SMSAutorise);
  RemplirColonne(s, "DESTINATAIREENVOIINFO", f.DestinataireEnvoiInfo);
}

// Nothing is done when either table is missing. Otherwise each guardian is handled in its own try
// block, so an exception ends the work for that guardian and the loop goes on with the next
// number.
void TCreerAutentifiantResponsableAvant12_0_0::Executer(Intf<IResultat>& erreurs) {
  auto* responsables = TableKC<TXiResponsable>(FBaseXiKC);
  auto* authentifiants = TableKC<TXiAuthentifiant>(FBaseXiKC);
  if (!responsables || !authentifiants) return;
  for (uint32_t numero : responsables->GetNumerosArticles()) {
    const TypeResponsable* r = responsables->Donnees(numero);
    if (!r) continue;
    // The names are copied before the services work on the base, so the error message below does
    // not depend on r still being valid by then.
    const std::string nom = r->Nom, prenoms = r->Prenoms;
    try {
      std::string motDePasse, login;
      GenererMotDePasse(FBaseXiKC, motDePasse);
      TypeMotDePasseChiffre motDePasseChiffre;
      motDePasseChiffre.SetValeurEnClair(motDePasse);
      // Uniqueness is looked for among guardian logins. Since each identity is created before the
      // next guardian is handled, two guardians with the same surname get two different logins,
      // the second made different from the first.
      authentifiants->GetLoginUnique(PropositionLogin(nom, rs::NetResponsable_RS_LoginResponsable()),
                                     TypeGenreConnexion::GConnex_Responsable, login);
      TypeLoginChiffre loginChiffre;
      loginChiffre.SetValeurEnClair(login);
      Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(FBaseXiKC);
      // The service belongs to the base and not to one guardian, so its absence ends the whole
      // loop and not just this turn.
      if (!service) return;
      uint32_t cree = 0;
      // Creer puts the number of the new identity in cree, and the hiding of the password needs
      // that number, so the two calls cannot be swapped.
      service->Creer(numero, TypeGenreConnexion::GConnex_Responsable, TypeGenreAuthentifiant::GAut_Net, loginChiffre,
                     motDePasseChiffre, cree);
      service->ModifierMasquerMotDePasse(cree, true);
    } catch (const std::exception& ex) {
      Intf<IResultat> e = NouvelleErreur(
          Format(rs::NetResponsable_RS_IdentiteNonCreee(), {nom, prenoms, std::string(ex.what())}));
      // The first error becomes the head of the result and later ones are attached to it. With
      // three failing guardians and an empty result at the start, the first error carries the
      // other two. Errors already present on entry are kept.
      if (!erreurs)
        erreurs = e;
      else
        erreurs->AjouterResultat(e.get());
    }
  }
}

// The version beside each older reader is the first one it no longer covers: a 9.x file uses the
// Avant_10_0_0 layout, an 11.x file the Avant_12_0_0 one, and a file from 12.0.0 on the current
// one.
TDeclarationTable TInstanciateurResponsable::Declaration() {
  TDeclarationTable d;
  d.Tag = "RSP";
  // typeid objects last as long as the program, so keeping their address in the declaration is
  // sound.
  d.ClasseXi = &typeid(TXiResponsable);
  d.Courant = FabriqueNetXi<TNetResponsable>();
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetResponsableAvant_10_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetResponsableAvant_12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

// Makes the table first, then decides on the converter. The converter is registered just when a
// table was made, so a base without this table gets no identities for guardians.
TNetXi* TInstanciateurResponsable::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  TypeVersion version = base.GetVersionFichier();
  // A base without a file version is taken as current, so that an empty version is not compared
  // with 12.0.0 below.
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  if (table && version < TypeVersion{12, 0, 0}) {
    TBaseXi* baseXi = base.BaseXi();
    // The base pointer is captured by value, so the callback does not depend on the local
    // variables of this function.
    base.EnregistrerConvertisseurs([baseXi](TDictionnaireConvertisseurs& c) {
      // The object has several bases, so it is first cast to the post-read interface; the
      // IInterface kept in the dictionary is then the one reached through that interface.
      c.AjouterConvertisseur(TCreerAutentifiantResponsableAvant12_0_0::kNom,
                             Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(
                                 Nouveau<TCreerAutentifiantResponsableAvant12_0_0>(baseXi))));
    });
  }
  return table;
}

// --- "REB"

template <class F>
Intf<IResultat> TNetRelationEleveResponsable_Base<F>::EnregistrementVersArticle(const F& f,
                                                                               TypeRelationEleveResponsable& a,
                                                                               TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  a.Ident = f.Ident;
  a.Niveau = f.Niveau;
  // Student and guardian are marked required and the family link is not, yet the three share the
  // fallback 0: a link whose student is gone is still read, with NumeroEleve 0.
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(b), f.IdentEleve, true, this->FXi, e, true, 0);
  a.NumeroResponsable = ResoudreReference(TableKC<TXiResponsable>(b), f.IdentResponsable, true, this->FXi, e, true, 0);
  a.NumeroLienParente = ResoudreReference(TableKC<TXiLienParente>(b), f.IdentLienParente, false, this->FXi, e, true, 0);
  return e;
}

// Writing sits in the shared template, so both layouts have it, unlike for guardians. The two
// extra Booleans of the older record are not touched and keep the values f came with.
template <class F>
Intf<IResultat> TNetRelationEleveResponsable_Base<F>::ArticleVersEnregistrement(const TypeRelationEleveResponsable& a,
                                                                               F& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  f.Ident = a.Ident;
  f.Niveau = a.Niveau;
  // No fallback is given here, in contrast with reading: a link without its student or guardian is
  // reported through e when it is written.
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(b), a.NumeroEleve, true, this->FXi, e);
  f.IdentResponsable = ResoudreReferenceNumero(TableKC<TXiResponsable>(b), a.NumeroResponsable, true, this->FXi, e);
  f.IdentLienParente = ResoudreReferenceNumero(TableKC<TXiLienParente>(b), a.NumeroLienParente, false, this->FXi, e);
  return e;
}

// Same need as for the guardians' template: one line for each record layout a concrete class uses.
template class TNetRelationEleveResponsable_Base<TypeNetRelationEleveResponsable>;
template class TNetRelationEleveResponsable_Base<TypeNetRelationEleveResponsableAvant12_0_0>;

bool TNetRelationEleveResponsable::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                        TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationResponsable, structures, s);
}

// The record passed must be the current TypeNetRelationEleveResponsable, since the cast cannot
// check it. SQL names the student IDENTETUDIANT where the record says IdentEleve.
void TNetRelationEleveResponsable::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationEleveResponsable*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NIVEAU", f.Niveau);
  RemplirColonne(s, "IDENTETUDIANT", f.IdentEleve);
  RemplirColonne(s, "IDENTRESPONSABLE", f.IdentResponsable);
  RemplirColonne(s, "IDENTLIENPARENTE", f.IdentLienParente);
}

TDeclarationTable TInstanciateurRelationEleveResponsable::Declaration() {
  TDeclarationTable d;
  d.Tag = "REB";
  d.ClasseXi = &typeid(TXiRelationEleveResponsable);
  d.Courant = FabriqueNetXi<TNetRelationEleveResponsable>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRelationEleveResponsableAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
