// "ELEVE" and "RelationRessourceEleve".
#include "netbase/tables/NetTableKC_Eleve.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/TravauxDifferesLecture.h"
#include "netbase/tables/NetTableKC_Ressource.h"

namespace kc {

namespace {

// Column layout of the students' SQL table. Values are later matched to these columns by name in
// RemplirStructureSQL, so a renamed or added column has to change in both places. The foreign keys
// name their target by its article class ("TXiLieu"), not by a SQL table name, and two of those
// classes are used twice: places and countries serve both the address and the birth data.
const TDescriptionSQL kSQLEleve{"KAL_ETUDIANT",
                                {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                 {"IDENTIFIANT", TypeColonneSQL::Chaine, 80},
                                 {"IDENTCIVILITE", TypeColonneSQL::Reference},
                                 {"NOM", TypeColonneSQL::Chaine, 30, true},
                                 {"NOMJF", TypeColonneSQL::Chaine, 30},
                                 {"PRENOM", TypeColonneSQL::Chaine, 25},
                                 {"ADRESSE1", TypeColonneSQL::Chaine, 60},
                                 {"ADRESSE2", TypeColonneSQL::Chaine, 60},
                                 {"ADRESSE3", TypeColonneSQL::Chaine, 60},
                                 {"ADRESSE4", TypeColonneSQL::Chaine, 60},
                                 {"CODEPOSTAL", TypeColonneSQL::Chaine, 8},
                                 {"IDENTLIEU", TypeColonneSQL::Reference},
                                 {"IDENTPAYS", TypeColonneSQL::Reference},
                                 {"IDENTPROVINCE", TypeColonneSQL::Reference},
                                 {"TELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
                                 {"TELEPHONEPORTABLEINDICATIF", TypeColonneSQL::Chaine, 20},
                                 {"TELEPHONEPORTABLENUMERO", TypeColonneSQL::Chaine, 20},
                                 {"NUMERONATIONAL", TypeColonneSQL::Chaine, 16},
                                 {"NUMEROSECURITES", TypeColonneSQL::Chaine, 50},
                                 {"CLESECURITES", TypeColonneSQL::Chaine, 2},
                                 {"COMMENTAIRE", TypeColonneSQL::Chaine, 250},
                                 {"COTISATION", TypeColonneSQL::Chaine, 10},
                                 {"NUMEROCONTRAT", TypeColonneSQL::Chaine, 50},
                                 {"IDENTASSURANCE", TypeColonneSQL::Reference},
                                 {"IDENTMUTUELLE", TypeColonneSQL::Reference},
                                 {"IDENTMOTIFCOTISATION", TypeColonneSQL::Reference},
                                 {"NAISSANCEDATE", TypeColonneSQL::Date},
                                 {"NAISSANCEIDENTLIEU", TypeColonneSQL::Reference},
                                 {"NAISSANCEIDENTPAYS", TypeColonneSQL::Reference},
                                 {"NAISSANCESEXE", TypeColonneSQL::Boolean},
                                 {"REDOUBLANT", TypeColonneSQL::Boolean},
                                 {"CURSUS", TypeColonneSQL::Chaine, 60},
                                 {"IDENTMODALITEADMISSION", TypeColonneSQL::Reference},
                                 {"EMAIL", TypeColonneSQL::Chaine, 100},
                                 {"ESTPUBLIE", TypeColonneSQL::Boolean},
                                 {"AVECRECEPTIONSMS", TypeColonneSQL::Boolean},
                                 {"DESTENVOIINFO", TypeColonneSQL::Boolean},
                                 {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference},
                                 {"IDENTPHOTO", TypeColonneSQL::Reference}},
                                "PK_KAL_ETUDIANT",
                                {{"FK_ETUDIANTCIVILITE", "IDENTCIVILITE", "TXiCivilite"},
                                 {"FK_ETUDIANTASSURANCE", "IDENTASSURANCE", "TXiAssurance"},
                                 {"FK_ETUDIANTMUTUELLE", "IDENTMUTUELLE", "TXiMutuelle"},
                                 {"FK_ETUDIANTMOTIFCOTISATION", "IDENTMOTIFCOTISATION", "TXiMotifCotisation"},
                                 {"FK_ETUDIANTLIEU", "IDENTLIEU", "TXiLieu"},
                                 {"FK_ETUDIANTPAYS", "IDENTPAYS", "TXiPays"},
                                 {"FK_ETUDIANTPROVINCE", "IDENTPROVINCE", "TXiProvince"},
                                 {"FK_ETUDIANTNAISSANCELIEU", "NAISSANCEIDENTLIEU", "TXiLieu"},
                                 {"FK_ETUDIANTNAISSANCEPAYS", "NAISSANCEIDENTPAYS", "TXiPays"},
                                 {"FK_ETUDIANTMODALITEADMISSION", "IDENTMODALITEADMISSION", "TXiModaliteAdmission"},
                                 {"FK_ETUDIANTPROPRIETAIRE", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"},
                                 {"FK_ETUDIANTPHOTO", "IDENTPHOTO", "TXiFichierExterne"}},
                                {{"IX_KAL_ETUDIANT", {"NOM", "PRENOM", "NAISSANCEDATE"}, true}}};

// Layout of the table linking a resource to a student. GENRERESSOURCE is a text column because the
// kind of resource is exported as its label, not as its number; the index starts with that kind,
// then the resource, then the student.
const TDescriptionSQL kSQLRelationEleve{"KAL_REL_RESSOURCEELEVE",
                                        {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                         {"GENRERESSOURCE", TypeColonneSQL::Chaine, 50},
                                         {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                                         {"IDENTELEVE", TypeColonneSQL::Reference, 0, true},
                                         {"DATEENTREE", TypeColonneSQL::Date},
                                         {"DATESORTIE", TypeColonneSQL::Date}},
                                        "PK_KAL_REL_RESSOURCEELEVE",
                                        {{"FK_REL_RESSOURCEELEVERESS", "IDENTRESSOURCE", "TXiRessource"},
                                         {"FK_REL_RESSOURCEELEVEETUD", "IDENTELEVE", "TXiEleve"}},
                                        {{"IX_KAL_REL_RESSOURCEELEVE", {"GENRERESSOURCE", "IDENTRESSOURCE", "IDENTELEVE"}, false}}};

// Lenient: a zero ident looked up (when `zeroCherche`) and never reported.
uint32_t Clement(TXiClientServeur_* table, uint32_t ident, bool zeroCherche, TXiClientServeur_* source,
                 Intf<IResultat>& e) {
  // The two last arguments are what sets the students' reader apart: the relation's reader further
  // down calls ResoudreReference without them, so its references are treated strictly.
  return ResoudreReference(table, ident, zeroCherche, source, e, true, 0);
}

}  // namespace

// Drops the space characters and keeps everything else, case, accents and tabs included: "Le Goff"
// gives "LeGoff", and a name made of three spaces gives `parDefaut`. The default is returned as it
// is, without the same filtering. Nothing here makes the result unique; the caller sees to that.
std::string PropositionLogin(const std::string& nom, const std::string& parDefaut) {
  std::string s;
  for (char c : nom)
    if (c != ' ') s += c;
  return s.empty() ? parDefaut : s;
}

// One body serves the three record shapes. Fields common to all are copied directly, and those
// missing from an older shape sit behind a compile-time test on the record. A field read here
// without such a test must exist in all three shapes, or the older ones no longer compile.
template <class F, template <class, class> class B>
Intf<IResultat> TNetEleve_Base<F, B>::EnregistrementVersArticle(const F& f, TypeEleve& a, TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  a.Identifiant = f.Identifiant;
  a.Nom = f.Nom;
  a.NomJF = f.NomJF;
  a.Prenom = f.Prenom;
  a.Telephone = f.Telephone;
  // Has to come after the copy of the whole telephone, which would otherwise put the raw prefix
  // back over the normalised one.
  a.Telephone.Portable.Indicatif = NormaliserIndicatif(f.Telephone.Portable.Indicatif);
  a.NumeroNational = f.NumeroNational;
  a.Email = f.Email;
  a.EstPublie = f.EstPublie;
  a.AvecReceptionSMS = f.AvecReceptionSMS;
  a.DestinataireEnvoiInfo = f.DestinataireEnvoiInfo;
  // Turns the ident kept in the file into the number of the article in memory. With `true`, an
  // ident of 0 is searched for like another one; the birth place, nationality and admission mode
  // below pass `false`, so that 0 there means no reference without a search.
  a.NumeroCivilite = Clement(TableKC<TXiCivilite>(b), f.IdentCivilite, true, xi, e);
  a.Proprietaire = Clement(TableKC<TXiCopieUtilisateur>(b), f.IdentProprietaire, true, xi, e);
  TAdresseNetHelper::NetAdresseToAdresse(b, xi, e, a.Adresse, f.Adresse);
  a.InfoNaissance.Date = f.InfoNaissance.Date;
  a.InfoNaissance.Sexe = f.InfoNaissance.Sexe;
  a.InfoNaissance.NumeroLieu = Clement(TableKC<TXiLieu>(b), f.InfoNaissance.IdentLieu, false, xi, e);
  // The record calls this field a country ident, but the article holds it as the nationality. It
  // is not the country of birth.
  a.InfoNaissance.Nationalite = Clement(TableKC<TXiPays>(b), f.InfoNaissance.IdentPays, false, xi, e);
  a.InfoAnnee.Redoublant = f.InfoAnnee.Redoublant;
  a.InfoAnnee.Cursus = f.InfoAnnee.Cursus;
  a.InfoAnnee.NumeroModaliteAdmission =
      Clement(TableKC<TXiModaliteAdmission>(b), f.InfoAnnee.IdentModaliteAdmission, false, xi, e);
  // The shape before 11.0.0 has no photo ident, so for it this assignment is dropped at compile
  // time and NumeroPhoto stays as the caller prepared it.
  if constexpr (requires { f.IdentPhoto; })
    a.NumeroPhoto = Clement(TableKC<TXiFichierExterne>(b), f.IdentPhoto, true, xi, e);
  // The presence of this one field stands for the whole group down to the contribution reason. Of
  // the three shapes only TypeNetEleve has them. A new shape holding just part of the group would
  // pass the test and then fail to compile, and would need tests of its own.
  if constexpr (requires { f.NumeroSecuriteS; }) {
    a.NumeroSecuriteS = f.NumeroSecuriteS;
    a.CleSecuriteS = f.CleSecuriteS;
    a.Commentaire = f.Commentaire;
    a.Cotisation = f.Cotisation;
    a.NumeroContrat = f.NumeroContrat;
    a.NumeroAssurance = Clement(TableKC<TXiAssurance>(b), f.IdentAssurance, true, xi, e);
    a.NumeroMutuelle = Clement(TableKC<TXiMutuelle>(b), f.IdentMutuelle, true, xi, e);
    a.MotifCotisation = Clement(TableKC<TXiMotifCotisation>(b), f.IdentMotifCotisation, true, xi, e);
  }
  return e;
}

// The template's reader is defined in this source file and not in the header, so other units can
// link to it only through these explicit instantiations. A further record shape needs its own line
// here. The current shape sits on TNetXiKCType, the two older ones on TNetXiKCTypeAncien.
template class TNetEleve_Base<TypeNetEleve, TNetXiKCType>;
template class TNetEleve_Base<TypeNetEleveAvant_12_0_0, TNetXiKCTypeAncien>;
template class TNetEleve_Base<TypeNetEleveAvant_11_0_0, TNetXiKCTypeAncien>;

// The reverse of the reader, for the current record shape: article numbers become idents again.
// The same `e` is handed to each reference lookup and nothing returns early, so a bad reference
// does not keep the fields after it from being filled. The caller has to look at the result before
// using the record.
Intf<IResultat> TNetEleve::ArticleVersEnregistrement(const TypeEleve& a, TypeNetEleve& f, TypeNetCommande,
                                                     uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = FBaseXiKC;
  f.Ident = a.Ident;
  f.Identifiant = a.Identifiant;
  f.Nom = a.Nom;
  f.NomJF = a.NomJF;
  f.Prenom = a.Prenom;
  // The prefix is not normalised on this side. Since the reader did so, a student read and written
  // back unchanged leaves with the normalised prefix, which can differ from the one first stored.
  f.Telephone = a.Telephone;
  f.NumeroNational = a.NumeroNational;
  f.NumeroSecuriteS = a.NumeroSecuriteS;
  f.CleSecuriteS = a.CleSecuriteS;
  f.Commentaire = a.Commentaire;
  f.Cotisation = a.Cotisation;
  f.NumeroContrat = a.NumeroContrat;
  f.Email = a.Email;
  f.EstPublie = a.EstPublie;
  f.AvecReceptionSMS = a.AvecReceptionSMS;
  f.DestinataireEnvoiInfo = a.DestinataireEnvoiInfo;
  // A student made without civility, insurer, mutual insurer or reason (the
  // students' service leaves them at 0) is written with 0, as the reader takes
  // it back; only a number naming no article is an error.
  f.IdentCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(b), a.NumeroCivilite, false, FXi, e);
  f.IdentAssurance = ResoudreReferenceNumero(TableKC<TXiAssurance>(b), a.NumeroAssurance, false, FXi, e);
  f.IdentMutuelle = ResoudreReferenceNumero(TableKC<TXiMutuelle>(b), a.NumeroMutuelle, false, FXi, e);
  f.IdentMotifCotisation = ResoudreReferenceNumero(TableKC<TXiMotifCotisation>(b), a.MotifCotisation, false, FXi, e);
  f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(b), a.Proprietaire, false, FXi, e);
  f.IdentPhoto = ResoudreReferenceNumero(TableKC<TXiFichierExterne>(b), a.NumeroPhoto, false, FXi, e);
  // As in the reader's address call, the destination comes before the source, so the record is now
  // first and the article second.
  TAdresseNetHelper::AdresseToNetAdresse(b, FXi, e, f.Adresse, a.Adresse);
  f.InfoNaissance.Date = a.InfoNaissance.Date;
  f.InfoNaissance.Sexe = a.InfoNaissance.Sexe;
  f.InfoNaissance.IdentLieu = ResoudreReferenceNumero(TableKC<TXiLieu>(b), a.InfoNaissance.NumeroLieu, false, FXi, e);
  // Nationality goes back into the country field of the birth data, mirroring the reader.
  f.InfoNaissance.IdentPays = ResoudreReferenceNumero(TableKC<TXiPays>(b), a.InfoNaissance.Nationalite, false, FXi, e);
  f.InfoAnnee.Redoublant = a.InfoAnnee.Redoublant;
  f.InfoAnnee.Cursus = a.InfoAnnee.Cursus;
  f.InfoAnnee.IdentModaliteAdmission =
      ResoudreReferenceNumero(TableKC<TXiModaliteAdmission>(b), a.InfoAnnee.NumeroModaliteAdmission, false, FXi, e);
  return e;
}

bool TNetEleve::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The `kc::` is needed: inside the class the plain name finds this two-argument member first and
  // hides the three-argument function of the namespace.
  return kc::DeclarerStructureSQL(kSQLEleve, structures, s);
}

// The cast from `void*` is unchecked, so the caller must pass a TypeNetEleve, the current shape. A
// pointer to an older record or to a relation would be read with the wrong layout.
void TNetEleve::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetEleve*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTIFIANT", f.Identifiant);
  // References are exported as the file's idents, not as article numbers, so they can be joined to
  // the IDENT column of the table they point to.
  RemplirColonne(s, "IDENTCIVILITE", f.IdentCivilite);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "NOMJF", f.NomJF);
  RemplirColonne(s, "PRENOM", f.Prenom);
  // The address columns have no line of their own here: the helper receives the whole address, and
  // the column names declared above have to agree with those it fills.
  TAdresseNetHelper::RemplirColonnesSQL(s, f.Adresse);
  RemplirColonne(s, "TELEPHONEFIXE", f.Telephone.Fixe);
  RemplirColonne(s, "TELEPHONEPORTABLEINDICATIF", f.Telephone.Portable.Indicatif);
  RemplirColonne(s, "TELEPHONEPORTABLENUMERO", f.Telephone.Portable.Numero);
  RemplirColonne(s, "NUMERONATIONAL", f.NumeroNational);
  RemplirColonne(s, "NUMEROSECURITES", f.NumeroSecuriteS);
  RemplirColonne(s, "CLESECURITES", f.CleSecuriteS);
  RemplirColonne(s, "COMMENTAIRE", f.Commentaire);
  // The contribution has three states, so it is exported as a text and not as a boolean column.
  RemplirColonne(s, "COTISATION", LibelleOuiNon(f.Cotisation));
  RemplirColonne(s, "NUMEROCONTRAT", f.NumeroContrat);
  RemplirColonne(s, "IDENTASSURANCE", f.IdentAssurance);
  RemplirColonne(s, "IDENTMUTUELLE", f.IdentMutuelle);
  RemplirColonne(s, "IDENTMOTIFCOTISATION", f.IdentMotifCotisation);
  RemplirColonne(s, "NAISSANCEDATE", f.InfoNaissance.Date);
  RemplirColonne(s, "NAISSANCEIDENTLIEU", f.InfoNaissance.IdentLieu);
  // Holds the nationality, whatever the column's name suggests.
  RemplirColonne(s, "NAISSANCEIDENTPAYS", f.InfoNaissance.IdentPays);
  RemplirColonne(s, "NAISSANCESEXE", f.InfoNaissance.Sexe);
  RemplirColonne(s, "REDOUBLANT", f.InfoAnnee.Redoublant);
  RemplirColonne(s, "CURSUS", f.InfoAnnee.Cursus);
  RemplirColonne(s, "IDENTMODALITEADMISSION", f.InfoAnnee.IdentModaliteAdmission);
  RemplirColonne(s, "EMAIL", f.Email);
  RemplirColonne(s, "ESTPUBLIE", f.EstPublie);
  RemplirColonne(s, "AVECRECEPTIONSMS", f.AvecReceptionSMS);
  RemplirColonne(s, "DESTENVOIINFO", f.DestinataireEnvoiInfo);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
  RemplirColonne(s, "IDENTPHOTO", f.IdentPhoto);
}

// --- older files

Intf<IResultat> TNetEleveAvant_11_0_0::EnregistrementVersArticle(const TypeNetEleveAvant_11_0_0& f, TypeEleve& a,
                                                                 TypeNetCommande commande) {
  // The shared reader fills the student first. It does not touch the two logins and the password,
  // which have no place in the article and are handled just below.
  Intf<IResultat> e = TNetEleve_Base::EnregistrementVersArticle(f, a, commande);
  // The action that makes the identities is recognised by its class among those attached to this
  // reader; others are passed over. It gets its data whatever result the shared reader gave, and
  // even when the three texts are empty, since a student without a stored login still receives one
  // made from the surname.
  for (auto& action : FActionsPostLecture)
    if (auto* identifiants = dynamic_cast<TActionPLIdentifiantsEleveAvant11_0_0*>(action.get()))
      identifiants->SetInfos(f.IdentifiantConnexion, f.IdentifiantCAS, f.MotDePasse);
  return e;
}

// Replaces the three values with fresh ones, so that nothing from a student handled earlier
// remains in the action.
void TActionPLIdentifiantsEleveAvant11_0_0::Init() {
  TActionPostLectureArticleKC::Init();
  FIdentifiantConnexion = TypeLoginChiffre();
  FIdentifiantCAS = TypeLoginChiffre();
  FMotDePasse = TypeMotDePasseChiffre();
}

void TActionPLIdentifiantsEleveAvant11_0_0::SetInfos(const std::string& identifiantConnexion,
                                                     const std::string& identifiantCAS, const std::string& motDePasse) {
  FIdentifiantConnexion.SetValeurEnClair(identifiantConnexion);
  FIdentifiantCAS.SetValeurEnClair(identifiantCAS);
  FMotDePasse.SetValeurEnClair(motDePasse);
  // Comes last, once the three values are in place. It is not conditional on their content: empty
  // texts also lead to an identity.
  Activer();
}

namespace {

// The login records of a student of a file before 11.0.0: the login it had
// (made unique, its name without one), its password hidden, and its CAS
// login when it had one.
Intf<IResultat> CreerIdentifiantsEleve(TBaseXiKC* base, uint32_t numeroArticle, TypeLoginChiffre identifiantConnexion,
                                       const TypeLoginChiffre& identifiantCAS,
                                       const TypeMotDePasseChiffre& motDePasse) {
  Intf<IResultat> e;
  auto* eleves = TableKC<TXiEleve>(base);
  auto* authentifiants = TableKC<TXiAuthentifiant>(base);
  // A missing table or student means there is nothing to attach a login to, so it ends without an
  // error. The check matters because this may run later than the reading of the record, when the
  // student may no longer be there.
  if (!eleves || !authentifiants || !eleves->ArticleExiste(numeroArticle)) return e;
  try {
    TypeMotDePasseChiffre vide;
    vide.SetValeurEnClair("");
    const std::string stocke = identifiantConnexion.GetValeurEnClair();
    // The surname is consulted only when the stored login is empty. A stored "jean dupont" gives
    // "jeandupont"; with no login, the surname "Le Goff" gives "LeGoff". A stored login made only
    // of spaces is not empty, so it skips the surname and ends at the default text.
    const std::string proposition =
        PropositionLogin(stocke.empty() ? eleves->Donnees(numeroArticle)->Nom : stocke, rs::NetEleve_RS_LoginEleve());
    std::string login;
    // Uniqueness is sought among the students' logins, so the result may differ from the proposal.
    authentifiants->GetLoginUnique(proposition, TypeGenreConnexion::GConnex_Eleve, login);
    // The parameter is taken by value so that it can be overwritten here with the final login,
    // leaving the caller's copy as it was.
    identifiantConnexion.SetValeurEnClair(login);
    Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(base);
    if (!service) return e;
    uint32_t cree = 0;
    service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Eleve, TypeGenreAuthentifiant::GAut_Net,
                   identifiantConnexion, motDePasse, cree);
    // Needs the number that Creer has just put in `cree`, and must come before the CAS identity is
    // made, because that second call reuses the same variable.
    service->ModifierMasquerMotDePasse(cree, true);
    // The CAS login is taken as stored: no spaces are removed and it does not go through
    // GetLoginUnique. A student therefore gets one identity or two, depending on whether this text
    // is empty.
    if (!identifiantCAS.GetValeurEnClair().empty()) {
      service = ServiceBase<IServiceAuthentifiant>(base);
      if (service)
        service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Eleve, TypeGenreAuthentifiant::GAut_CAS,
                       identifiantCAS, vide, cree);
    }
  } catch (const std::exception& ex) {
    // A read error of the article; the student stays.
    e = NouvelleErreur(ex.what());
  }
  return e;
}

}  // namespace

// The work is passed as a function that owns copies of the number, the logins and the password. It
// may run after Init has reset this action for another student, so it must not read the members.
// The base is captured as a plain pointer and has to outlive a postponed run.
Intf<IResultat> TActionPLIdentifiantsEleveAvant11_0_0::Executer(uint32_t numeroArticle) {
  // Without the login service yet (a base whose services come once it is
  // read), the records are made when they exist, rather than lost.
  return ExecuterOuDifferer(FBaseXiKC, static_cast<bool>(ServiceBase<IServiceAuthentifiant>(FBaseXiKC)),
                            [base = FBaseXiKC, numeroArticle, connexion = FIdentifiantConnexion,
                             cas = FIdentifiantCAS, motDePasse = FMotDePasse] {
                              return CreerIdentifiantsEleve(base, numeroArticle, connexion, cas, motDePasse);
                            });
}

// Pairs the tag with its readers. The version beside an older reader is the first one it no longer
// covers: a 10.x file goes to the reader before 11.0.0, an 11.x file to the one before 12.0.0, and
// a 12.0.0 file to the current one. A change to the current record calls for another entry here,
// with the old shape kept.
TDeclarationTable TInstanciateurEleve::Declaration() {
  TDeclarationTable d;
  d.Tag = "ELEVE";
  d.ClasseXi = &typeid(TXiEleve);
  d.Courant = FabriqueNetXi<TNetEleve>();
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetEleveAvant_11_0_0>(),
                [](TBaseXi* b) {
                  // The reader before 11.0.0 looks for exactly this class with a dynamic_cast. If
                  // another class were made here, the logins would be dropped without any message.
                  // The entry for 12.0.0 has no action, as its record carries no login.
                  return std::unique_ptr<TActionPostLectureArticle>(
                      std::make_unique<TActionPLIdentifiantsEleveAvant11_0_0>(b));
                }},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetEleveAvant_12_0_0>(), nullptr}};
  return d;
}

// --- "RelationRessourceEleve"

Intf<IResultat> TNetRelationRessourceEleve::EnregistrementVersArticle(const TypeNetRelationRessourceEleve& f,
                                                                      TypeRelationRessourceEleve& a,
                                                                      TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // The kind is passed on as a raw byte and converted by GenreRessourceLu instead of being copied,
  // while the writer below copies it directly.
  a.GenreRessource = GenreRessourceLu(static_cast<uint8_t>(f.GenreRessource));
  a.DateEntree = f.DateEntree;
  a.DateSortie = f.DateSortie;
  // Unlike the student's own references, these do not go through the lenient helper: a relation
  // makes no sense without both ends. The student is still looked up when the resource has failed,
  // with the same `e`.
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationRessourceEleve::ArticleVersEnregistrement(const TypeRelationRessourceEleve& a,
                                                                      TypeNetRelationRessourceEleve& f,
                                                                      TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.GenreRessource = a.GenreRessource;
  f.DateEntree = a.DateEntree;
  f.DateSortie = a.DateSortie;
  // The `true` marks the reference as required. In the student's writer the same argument is
  // `false` and lets a number of 0 through as "none"; here a relation must name both a resource
  // and a student.
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  return e;
}

bool TNetRelationRessourceEleve::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  // Qualified for the same reason as in the student's class: the member would hide the namespace
  // function.
  return kc::DeclarerStructureSQL(kSQLRelationEleve, structures, s);
}

// Expects a TypeNetRelationRessourceEleve behind the pointer; as for the student, the cast checks
// nothing.
void TNetRelationRessourceEleve::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationRessourceEleve*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // The label of the kind goes out, not its number, to suit the text column declared for it.
  RemplirColonne(s, "GENRERESSOURCE", TexteGenreRessource(f.GenreRessource));
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  // The student's file ident, the same value as IDENT in KAL_ETUDIANT, so the two exported tables
  // can be joined.
  RemplirColonne(s, "IDENTELEVE", f.IdentEleve);
  RemplirColonne(s, "DATEENTREE", f.DateEntree);
  RemplirColonne(s, "DATESORTIE", f.DateSortie);
}

// No older reader is declared, so one record shape serves all file versions. Changing its fields
// would require keeping the present shape as an older entry, or existing files could no longer be
// read correctly.
TDeclarationTable TInstanciateurRelationRessourceEleve::Declaration() {
  TDeclarationTable d;
  d.Tag = "RelationRessourceEleve";
  d.ClasseXi = &typeid(TXiRelationRessourceEleve);
  d.Courant = FabriqueNetXi<TNetRelationRessourceEleve>();
  return d;
}

}  // namespace kc
