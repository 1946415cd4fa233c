// The operations that every kind of resource shares: creation, duplication,
// automatic TD and options, field changes, logins and passwords, links
// between parts, subjects and partitions, access records, wishes and
// unavailabilities.
#include "services/ServiceRessource.h"

#include <algorithm>
#include <climits>
#include <set>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/crypto/Codage.h"
#include "model/AccesseursServices.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/DisponibilitesRessources.h"
#include "model/Familles.h"
#include "model/ListesReference.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/PublicationSurInternet.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesRessources.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/SupDuplication.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "placement/AccesSalles.h"
#include "placement/CompatibiliteRessources.h"
#include "placement/Matieres.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"
#include "services/RequetesServicesRessource.h"
#include "model/services/Ressource_idl.h"

namespace kc {

namespace {

using G = TypeGenreRessource;


// The first `n` characters (UTF-16 units) of `s`, never half of a pair.
std::string Couper(const std::string& s, int64_t n) { return platform::PremiersUtf16(s, n); }
// Lengths are counted in UTF-16 units, the same unit Couper cuts in, so a length test and the cut
// that follows it agree. A character outside the basic plane counts for two. The result is signed
// so that it can enter subtractions with the int64_t limits below.
int64_t Longueur(const std::string& s) { return static_cast<int64_t>(platform::LongueurUtf16(s)); }

// Pads to two digits and does not truncate: 3 gives "03", 12 gives "12" and 100 gives "100".
std::string DeuxChiffres(uint32_t n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// The longest automatic name.
constexpr int64_t kTailleMaxNom = 50;
// The longest code before a cut (the blank added after it).
constexpr int64_t kTailleMaxCode = 16;

// The name of element n from the model: "##" replaced by n on two digits at
// least, else n in front (a zero before a single digit); refused when too
// long (n of 100 or more with "##"), the model cut at its end otherwise.
std::string NumeroterNom(const std::string& modele, uint32_t n) {
  // With the model "TD ##", element 7 is named "TD 07". With the model "TD", which has no marker,
  // it becomes "07TD", and element 12 becomes "12TD".
  const std::string numero = std::to_string(n);
  const size_t diese = modele.find("##");
  if (diese != std::string::npos) {
    // Below 100 the two digits take exactly the place of the two marker characters, so the name
    // keeps the model's length and needs no test. From 100 on the name grows. The test adds the
    // whole number to the model's length, marker included: at 100 a model of 47 units passes (47 +
    // 3 = 50) and one of 48 is refused.
    if (n >= 100 && Longueur(modele) + Longueur(numero) > kTailleMaxNom)
      LeverResultat<TResultatBaseCreationImpossible>();
    return modele.substr(0, diese) + DeuxChiffres(n) + modele.substr(diese + 2);
  }
  if (n < 10) return "0" + numero + modele;
  std::string m = modele;
  // The number in front is kept whole and the model loses its end. For n = 12 and a model of 49
  // units, 49 + 2 exceeds 50, so the model is cut to 48 units and the name is 50 long.
  if (Longueur(m) + Longueur(numero) > kTailleMaxNom) m = Couper(m, kTailleMaxNom - Longueur(numero));
  return numero + m;
}

// Gives the code of element n: "G##" gives "G03" for element 3. A model without the marker is
// returned as it is, so the elements then share one code and differ by their names, which
// NumeroterNom numbers in either case.
std::string NumeroterCode(const std::string& modele, uint32_t n) {
  const size_t diese = modele.find("##");
  if (diese == std::string::npos) return modele;
  return modele.substr(0, diese) + DeuxChiffres(n) + modele.substr(diese + 2);
}

// The characters of generated passwords.
constexpr int32_t kTailleAlphabetMotDePasse = 54;

}  // namespace

// Writes the relation that ties a resource to itself, with the same kind, number, code and name on
// both sides, and returns its number. Code and name are copies of the resource's fields at this
// moment, which is why a later change of either must go through PropagerNomEtCode. The resource
// must already be stored, since its record is read back here.
uint32_t CreerRelationPropreRessource(TBaseXiKC& ABaseXi, uint32_t ANumeroRessource) {
  TypeRessource r;
  ABaseXi.XiRessource()->LireArticleExistant(ANumeroRessource, r);
  TXiRelationRessources* relations = ABaseXi.XiRelationRessources();
  TypeRelationRessources rel;
  relations->InitialiserArticle(rel);
  rel.GenreRessource1 = rel.GenreRessource2 = r.Genre;
  rel.NumeroRessource1 = rel.NumeroRessource2 = ANumeroRessource;
  rel.CodeRessource1 = rel.CodeRessource2 = r.Code;
  rel.NomRessource1 = rel.NomRessource2 = r.Nom;
  // The flag is set on the own relation of resources that are not parts. The relation between two
  // different resources, made by LierRessources, has it false.
  rel.EstExtrait = !EstPartie(r.Genre);
  rel.EstVisualisable = true;
  return relations->Creer(rel);
}

// --- rights and common steps

template <class I>
bool TServiceRessourceDe<I>::PossedeDroit(TypeDroitRessource ADroit) {
  // Maps each right of the enumeration to the matching question about the current user. A value
  // outside the listed cases falls through to the refusal after the switch, so a right added to
  // the enumeration is denied until it gets its own case here.
  switch (ADroit) {
    case TypeDroitRessource::CreerProf: return PeutCreerProf();
    case TypeDroitRessource::ModifierProf: return PeutModifierProf();
    case TypeDroitRessource::CreerDiplome: return PeutCreerDiplome();
    case TypeDroitRessource::ModifierDiplome: return PeutModifierDiplome();
    case TypeDroitRessource::CreerTD: return PeutCreerTD();
    case TypeDroitRessource::ModifierTD: return PeutModifierTD();
    case TypeDroitRessource::CreerSalle: return PeutCreerSalle();
    case TypeDroitRessource::ModifierSalle: return PeutModifierSalle();
    case TypeDroitRessource::ModifierCoutHoraireSalles: return PeutModifierCoutHoraireSalles();
    case TypeDroitRessource::SupprimerProf: return PeutSupprimerProf();
    case TypeDroitRessource::SupprimerDiplome: return PeutSupprimerDiplome();
    case TypeDroitRessource::SupprimerTD: return PeutSupprimerTD();
    case TypeDroitRessource::SupprimerSalle: return PeutSupprimerSalle();
    case TypeDroitRessource::ModifierEleve: return PeutModifierEleve();
  }
  return false;
}

// The raising form of PossedeDroit. Inside a transaction body or an array element, the exception
// stops the work at that point, so it belongs before the first write.
template <class I>
void TServiceRessourceDe<I>::ExigerDroit(TypeDroitRessource ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Chooses the modification right by kind: TD and options share one, a class uses the
// ModifierDiplome right, and a group asks for none at this level. Callers pass the kind read from
// the stored record, or one already compared with it, so that the right fits the resource really
// touched.
template <class I>
void TServiceRessourceDe<I>::ExigerDroitModification(TypeGenreRessource AGenre) {
  switch (AGenre) {
    case G::TD:
    case G::Option: ExigerDroit(TypeDroitRessource::ModifierTD); break;
    case G::Professeur: ExigerDroit(TypeDroitRessource::ModifierProf); break;
    case G::Salle: ExigerDroit(TypeDroitRessource::ModifierSalle); break;
    case G::Classe: ExigerDroit(TypeDroitRessource::ModifierDiplome); break;
    case G::Groupe: break;
  }
}

// Returns a copy of the stored record. An unknown number raises, so callers use the result without
// testing it, and sometimes call this just to make sure that the resource exists.
template <class I>
TypeRessource TServiceRessourceDe<I>::LireRessource(uint32_t ANumeroRessource) {
  TypeRessource r;
  this->BaseXiKC()->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  return r;
}

// The common path of the single field setters: check, read, change, write. The function changer
// receives a private copy and returns whether it must be written back. Returning false leaves the
// table untouched without an error, and raising inside it abandons the change before anything is
// stored. AVerifier asks for the table's own modification check before the record is read.
template <class I>
template <class F>
void TServiceRessourceDe<I>::ModifierChamp(uint32_t ANumeroRessource, bool AVerifier, F&& changer) {
  TXiRessource* ressources = this->BaseXiKC()->XiRessource();
  if (AVerifier) this->VerifierModificationArticle(*ressources, ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  if (!changer(r)) return;
  ressources->Modifier(ANumeroRessource, r);
}

// Gives the partition a resource belongs to. Callers treat 0 as belonging to none.
template <class I>
uint32_t TServiceRessourceDe<I>::PartitionDe(uint32_t ANumeroRessource) {
  return this->BaseXiKC()->XiRelationRessourcePartition()->GetNumeroPartition(ANumeroRessource);
}

// Gives the number of the network credential of a teacher or a room, looked up under the
// connection kind that fits. Other kinds have no login and get 0, a value the password methods
// turn into an error.
template <class I>
uint32_t TServiceRessourceDe<I>::AuthentifiantDe(uint32_t ANumeroRessource, const TypeRessource& ARessource) {
  if (ARessource.Genre != G::Salle && ARessource.Genre != G::Professeur) return 0;
  const TypeGenreConnexion connexion =
      ARessource.Genre == G::Salle ? TypeGenreConnexion::GConnex_Salle : TypeGenreConnexion::GConnex_Professeur;
  return this->BaseXiKC()->XiAuthentifiant()->GetAuthentifiantNet(ANumeroRessource, connexion);
}


// --- shared routines

template <class I>
bool TServiceRessourceDe<I>::EstRessourceUnique(TypeGenreRessource AGenre, const std::string& ANom,
                                                const std::string& APrenom, const std::string& ACode,
                                                uint32_t ANumeroPartition, uint32_t& AAutre) {
  // Looks for resources with the same kind, name, first name and code, then keeps those of the
  // given partition. Two TD called "TD 01" can therefore live in two different partitions but not
  // in the same one. AAutre receives the first match found, or 0, so that a caller changing an
  // existing resource can recognise itself and not take it for a conflict.
  AAutre = 0;
  TypeRessource cle;
  cle.Genre = AGenre;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  cle.Code = ACode;
  for (uint32_t n : this->BaseXiKC()->XiRessource()->FIndexGenreNomPrenomCode->ListeNumeros(cle, 4)) {
    if (PartitionDe(n) != ANumeroPartition) continue;
    AAutre = n;
    return false;
  }
  return true;
}

template <class I>
uint32_t TServiceRessourceDe<I>::CreerRelationPropre(uint32_t ANumeroRessource) {
  return CreerRelationPropreRessource(*this->BaseXiKC(), ANumeroRessource);
}

// Creates the relation from a container to a member and returns its number, or 0 when the pair
// calls for none. The order of the arguments matters: a class as container with a part as member
// gives a relation, while a part as container gives none.
template <class I>
uint32_t TServiceRessourceDe<I>::LierRessources(uint32_t AConteneur, uint32_t AMembre) {
  uint32_t cree = 0;
  this->ExecuterEnTransaction([&] {
    // A resource linked with itself gets the special own relation, whose EstExtrait flag depends
    // on its kind, and skips the tests on pairs below.
    if (AConteneur == AMembre) {
      cree = CreerRelationPropre(AConteneur);
      return;
    }
    const TypeRessource a = LireRessource(AConteneur), b = LireRessource(AMembre);
    const auto diplome = [](G g) { return g == G::Classe || EstPartie(g); };
    // A teacher cannot be related to a class or to a part, whichever of the two is the container.
    if ((a.Genre == G::Professeur && diplome(b.Genre)) || (b.Genre == G::Professeur && diplome(a.Genre)))
      LeverResultat<TResultatBaseContexteIncorrect>();
    // Two parts are refused here, since links between parts have their own table, handled by
    // AjouterLien. A part as container of something else is accepted without creating anything,
    // and the method returns 0.
    if (EstPartie(a.Genre)) {
      if (EstPartie(b.Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
      return;
    }
    TXiRelationRessources* relations = this->BaseXiKC()->XiRelationRessources();
    TypeRelationRessources rel;
    relations->InitialiserArticle(rel);
    rel.GenreRessource1 = a.Genre;
    rel.NumeroRessource1 = AConteneur;
    rel.CodeRessource1 = a.Code;
    rel.NomRessource1 = a.Nom;
    rel.GenreRessource2 = b.Genre;
    rel.NumeroRessource2 = AMembre;
    rel.CodeRessource2 = b.Code;
    rel.NomRessource2 = b.Nom;
    rel.EstExtrait = false;
    rel.EstVisualisable = true;
    cree = relations->Creer(rel);
  });
  return cree;
}

// Attaches a part to a partition. Both records must exist, and a resource that is not a part is
// refused.
template <class I>
void TServiceRessourceDe<I>::AjouterRessourceAPartition(uint32_t ANumeroRessource, uint32_t ANumeroPartition) {
  TBaseXiKC* b = this->BaseXiKC();
  TypeRessource r;
  if (!b->XiRessource()->LireArticle(ANumeroRessource, r) || !b->XiPartition()->ArticleExiste(ANumeroPartition))
    LeverResultat<TResultatBaseArticleInexistant>();
  if (!EstPartie(r.Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiRelationRessourcePartition* table = b->XiRelationRessourcePartition();
  TypeRelationRessourcePartition rel;
  table->InitialiserArticle(rel);
  rel.NumeroRessource = ANumeroRessource;
  rel.NumeroPartition = ANumeroPartition;
  table->Creer(rel);
}

// Copies the current name and code of a resource into the relations that mention it. It reads the
// stored record, so it must run after the resource itself has been written, or the old values
// would be copied again.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::PropagerNomEtCode(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = this->BaseXiKC();
  const TypeRessource r = LireRessource(ANumeroRessource);
  TXiRelationRessources* relations = b->XiRelationRessources();
  const std::vector<uint32_t> liste = b->RequetesRessources()->GetRelationsDeRessource(ANumeroRessource);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, relations, liste, AOption, [&](uint32_t n) {
    TypeRelationRessources rel;
    relations->LireArticleExistant(n, rel);
    // The two sides are tested separately and not as alternatives, because in the resource's
    // relation with itself both sides must be refreshed.
    if (rel.NumeroRessource1 == ANumeroRessource) {
      rel.CodeRessource1 = r.Code;
      rel.NomRessource1 = r.Nom;
    }
    if (rel.NumeroRessource2 == ANumeroRessource) {
      rel.CodeRessource2 = r.Code;
      rel.NomRessource2 = r.Nom;
    }
    relations->Modifier(n, rel);
  });
}

// Gives a new teacher or class the unavailabilities and wishes set as defaults for its kind. Other
// kinds, a resource that cannot be read and absent settings are left without an error, so creation
// can call this for whatever it has just made.
template <class I>
void TServiceRessourceDe<I>::AppliquerDisponibilitesParDefaut(uint32_t ANumeroRessource) {
  TBaseXiKC* b = this->BaseXiKC();
  TypeRessource r;
  if (!b->XiRessource()->LireArticle(ANumeroRessource, r)) return;
  if (r.Genre != G::Professeur && r.Genre != G::Classe) return;
  TParametresIndispoParDefaut* parametres = b->ParametresIndispoParDefaut();
  if (!parametres) return;
  const auto ajouter = [&](const TTableauIntegerPartage& places, TypeGenreDisponibilite genre) {
    // Each default place becomes a zone of one place over the full domain. A refused place is
    // dropped on its own, so one bad default blocks neither the following places nor the creation
    // that called this.
    for (int32_t place : places.Valeurs()) {
      try {
        Intf<IResultat> ignore;
        this->AjouterDisponibiliteRessource(ANumeroRessource, place, place, genre, DomainePlein, ignore);
      } catch (const Exception&) {
      }
    }
  };
  ajouter(parametres->GetIndispoParDefaut(r.Genre), TypeGenreDisponibilite::GRDisponibilite);
  ajouter(parametres->GetVoeuParDefaut(r.Genre), TypeGenreDisponibilite::GRVoeu);
}

// --- creation

template <class I>
void TServiceRessourceDe<I>::CreerRessource(TypeGenreRessource AGenre, const std::string& ACode,
                                            const std::string& ANom, const std::string& APrenom, int32_t ACouleur,
                                            uint32_t ANumeroPartition, bool ACreerRelationsTDs, uint32_t AEffectif,
                                            int32_t AApportAnnuel, bool APourDuplication, uint32_t& ANumeroCree) {
  // The result stays 0 until the transaction has ended, so a caller that catches an exception does
  // not see the number of an undone resource. Inside, the checks come first, then the record, then
  // what hangs on its number: login, partition, families, cursus, availabilities, relations, links
  // and the recovered history.
  ANumeroCree = 0;
  TBaseXiKC* b = this->BaseXiKC();
  uint32_t cree = 0;
  this->ExecuterEnTransaction([&] {
    if (ANom.empty()) LeverResultat<TResultatBaseCreationImpossible>();
    switch (AGenre) {
      case G::Professeur: ExigerDroit(TypeDroitRessource::CreerProf); break;
      case G::Classe: ExigerDroit(TypeDroitRessource::CreerDiplome); break;
      case G::TD:
      case G::Option: ExigerDroit(TypeDroitRessource::CreerTD); break;
      case G::Salle: ExigerDroit(TypeDroitRessource::CreerSalle); break;
      case G::Groupe: break;
    }
    const bool partie = EstPartie(AGenre);
    // A part cannot exist outside a partition, since its class and its calendar are both found
    // through it.
    if (partie && ANumeroPartition == 0) LeverResultat<TResultatBaseCreationImpossible>();
    TypePartition partition;
    if (ANumeroPartition != 0) b->XiPartition()->LireArticleExistant(ANumeroPartition, partition);
    uint32_t autre = 0;
    // Uniqueness is judged within the partition given, which is 0 for a resource outside
    // partitions. The test comes before the first write.
    if (!EstRessourceUnique(AGenre, ANom, APrenom, ACode, ANumeroPartition, autre))
      LeverResultat<TResultatBaseCreationImpossible>();
    uint32_t classe = 0, calendrier = 0;
    // A part follows the calendar of its class. The other kinds look up the default calendar,
    // which is stored further down just for a class.
    if (partie) {
      classe = partition.NumeroClasse;
      calendrier = LireRessource(classe).NumeroCalendrier;
    } else {
      calendrier = b->XiCalendrier()->GetCalendrierParDefaut();
    }

    TypeRessource r;
    b->XiRessource()->InitialiserRessource(r, AGenre);
    // The head count given by the caller is kept for classes and rooms. For the other kinds
    // AEffectif is ignored and the initial value stays.
    if (AGenre == G::Classe || AGenre == G::Salle) r.EffectifSaisi = static_cast<int32_t>(AEffectif);
    // The annual contribution is stored for a teacher when CFA mode is off. Absent configuration
    // settings count as off. With the mode on, the value given is dropped and the initial one
    // stays.
    if (AGenre == G::Professeur && !(b->ParametresConfiguration() && b->ParametresConfiguration()->GetCFAActive()))
      r.QuotiteService = AApportAnnuel;
    r.Code = ACode;
    r.Nom = ANom;
    r.Prenom = APrenom;
    r.Couleur = ACouleur;
    if (AGenre == G::Classe || partie) r.NumeroCalendrier = calendrier;
    // From here on the number exists. The steps below refer to it and must stay after this line,
    // and within the transaction, so that a failure in one of them does not leave a half-built
    // resource.
    cree = b->XiRessource()->Creer(r);

    // Teachers and rooms can connect, so each gets a credential at once: a generated password, and
    // a free login proposed from the name within its connection kind. ModifierIdentifiantConnexion
    // and ModifierMotDePasse later rely on this record.
    if (AGenre == G::Professeur || AGenre == G::Salle) {
      const TypeGenreConnexion connexion =
          AGenre == G::Salle ? TypeGenreConnexion::GConnex_Salle : TypeGenreConnexion::GConnex_Professeur;
      std::string clair;
      GenererMotDePasse(b, clair);
      TypeMotDePasseChiffre motDePasse;
      motDePasse.SetValeurEnClair(clair);
      std::string proposition;
      b->XiAuthentifiant()->GetLoginUnique(ANom, connexion, proposition);
      TypeLoginChiffre login;
      login.SetValeurEnClair(proposition);
      uint32_t authentifiant = 0;
      ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")
          ->Creer(cree, connexion, TypeGenreAuthentifiant::GAut_Net, login, motDePasse, authentifiant);
    }
    if (partie) {
      // The part joins its partition before the steps that look it up through PartitionDe or
      // through the TD of the class.
      AjouterRessourceAPartition(cree, ANumeroPartition);
      // A new part inherits the subfamilies and the cursus of its class. A copy skips this because
      // Dupliquer gives it those of its source; doing both would mix the two sets. A cursus that
      // cannot be assigned is passed over and does not cancel the creation.
      if (!APourDuplication) {
        const std::vector<uint32_t> sousFamilles =
            b->XiRelationFamille()->GetSousFamillesElement(classe, TypeGenreFamilles::GF_Classes);
        if (!sousFamilles.empty()) {
          Intf<IServiceFamille> familles = ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille");
          for (uint32_t sf : sousFamilles) {
            uint32_t lien = 0;
            familles->AjouterSousFamilleAElement(sf, TypeGenreFamilles::GF_Classes, cree, lien);
          }
        }
        ServiceDeBaseRequis<IServiceRessourceCursus>(b, "IServiceRessourceCursus")
            ->AffecterLesCursusDeLaRessource(classe, cree, OOT_ContinuerSiErreur);
      }
    }
    if (AGenre == G::Professeur) {
      uint32_t quotites = 0;
      ServiceDeBaseRequis<IServiceProfesseur>(b, "IServiceProfesseur")->AjouterQuotites(cree, quotites);
    }
    // A part starts with the availabilities of its class. The defaults applied next concern
    // teachers and classes, so they add nothing on top of what a part has just inherited.
    if (partie) this->DupliquerDisponibilitesRessource(classe, cree);
    AppliquerDisponibilitesParDefaut(cree);
    // A class receives a first partition with an empty name as soon as it is created.
    if (AGenre == G::Classe) {
      uint32_t defaut = 0;
      ServiceDeBaseRequis<IServicePartition>(b, "IServicePartition")->Creer("", cree, defaut);
    }
    // The own relation is written for each kind of resource. A part then gets a second relation,
    // with its class as the container; the reverse order of arguments would create nothing.
    CreerRelationPropre(cree);
    if (partie && classe != 0) {
      LierRessources(classe, cree);
      // On request, a new TD is linked with the TD of its class that lie in other partitions.
      // Options, copies and parts whose parent is not a class are left out.
      if (AGenre == G::TD && ACreerRelationsTDs && !APourDuplication && b->XiRessource()->GetGenre(classe) == G::Classe) {
        TypeEnsembleCardinal tds;
        b->RequetesClasses()->GetTD(classe, tds);
        std::vector<uint32_t> autres;
        for (uint32_t td : tds) {
          const uint32_t p = PartitionDe(td);
          // The new TD itself, TD without a partition and those of its own partition are skipped.
          // If partition P holds A1 and A2 and partition Q gets the new B1, then B1 is linked with
          // A1 and A2, but a later B2 is not linked with B1.
          if (td != cree && p != 0 && p != ANumeroPartition) autres.push_back(td);
        }
        if (!autres.empty()) {
          int32_t liens = 0;
          // The cancelling option makes a refused link an error of the creation, not a link
          // silently left out.
          this->AjouterLiensAvecTableau(autres, cree, liens, OOT_AnnulerSiErreur);
        }
      }
      // Colours are set again once the part is in place, because the class's partitions now hold
      // one more element.
      this->RecolorerPartitionsClasse(classe);
    }
    if (AGenre == G::Classe) {
      // A class made again under an old identity takes its history back.
      using TH = TypeGenreTableHistorique;
      // Histories are matched by the same name, first name and code as the new class. Their
      // students, notation periods and modules are pointed at the new number, under the class's
      // history kind.
      for (const THistoriqueClasse& h : HistoriquesDeClasse(b, ANom, APrenom, ACode)) {
        if (!h.Eleves.empty()) {
          auto s = ServiceDeBaseRequis<IServiceRelationHistoriqueRessourceEleve>(b, "IServiceRelationHistoriqueRessourceEleve");
          for (uint32_t rel : h.Eleves) s->ModifierRessource(rel, cree, TH::TH_Promo);
        }
        if (!h.Periodes.empty()) {
          auto s = ServiceDeBaseRequis<IServiceRelationHistoriqueRessourcePeriodeNotation>(
              b, "IServiceRelationHistoriqueRessourcePeriodeNotation");
          for (uint32_t rel : h.Periodes) s->ModifierRessource(rel, cree, TH::TH_Promo);
        }
        if (!h.Modules.empty()) {
          auto s = ServiceDeBaseRequis<IServiceModuleNotationHistorique>(b, "IServiceModuleNotationHistorique");
          for (uint32_t m : h.Modules) s->ModifierRessource(m, cree, TH::TH_Promo);
        }
        // The history record goes last, after the rows that hung on it have been moved to the
        // class.
        ServiceDeBaseRequis<IServiceRessourceHistorique>(b, "IServiceRessourceHistorique")->Supprimer(h.Historique);
      }
    }
  });
  ANumeroCree = cree;
}

template <class I>
void TServiceRessourceDe<I>::Dupliquer(uint32_t ANumeroRessource, uint32_t ANumeroPartition, uint32_t& ANumeroCree) {
  // Copies a class, a part or a group. CreerRessource makes a bare resource under a free name,
  // then the source's fields and attachments are laid over it, all in one transaction.
  // ANumeroPartition is the partition that receives a copied part.
  ANumeroCree = 0;
  TBaseXiKC* b = this->BaseXiKC();
  uint32_t copie = 0;
  this->ExecuterEnTransaction([&] {
    const TypeRessource source = LireRessource(ANumeroRessource);
    if (source.Genre == G::Professeur || source.Genre == G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
    const bool partie = EstPartie(source.Genre);
    // Copying asks for the creation right and not the modification right. The source is read but
    // not changed.
    ExigerDroit(partie ? TypeDroitRessource::CreerTD : TypeDroitRessource::CreerDiplome);
    TNomCopie noms;
    noms.Init(source.Nom, "", "", 50, 100, false);
    // A part first tries its own name, which is free when the copy goes into another partition.
    // For the other kinds the source already holds that name, so the search starts directly with a
    // generated one.
    std::string candidat = partie ? source.Nom : noms.ProchainNomDestination();
    // The creation itself serves as the test of a name: when it raises, whatever the reason, the
    // next candidate is tried. A source without a name skips the loop and ends in the refusal
    // below, as does a search that has used up its tries.
    while (!source.Nom.empty()) {
      try {
        // The last true marks a duplication. It switches off the inheritance from the class and
        // the automatic links between TD, even though the flag asking for those links is also
        // true.
        this->CreerRessource(source.Genre, source.Code, candidat, source.Prenom, source.Couleur, ANumeroPartition,
                             true, 0, 0, true, copie);
        break;
      } catch (const Exception&) {
        // The failed attempt may have touched the variable, and the test after the loop relies on
        // 0 meaning that nothing was created.
        copie = 0;
      }
      if (noms.NombreMaximalEssaiAtteint()) break;
      candidat = noms.ProchainNomDestination();
    }
    if (copie == 0) LeverResultat<TResultatBaseCreationImpossible>();

    // These are added to what the creation has already given the copy: the class's availabilities
    // for a part, the defaults for a class.
    this->DupliquerDisponibilitesRessource(ANumeroRessource, copie);
    // The copy is read back and completed field by field, so that its own number, name and the
    // values set by the creation survive. Writing the source record over it would lose them.
    TypeRessource r = LireRessource(copie);
    r.MaxHeuresJour = source.MaxHeuresJour;
    r.MaxHeuresHebdo = source.MaxHeuresHebdo;
    // This replaces the calendar chosen at creation, which came from the target partition's class
    // or from the default, with that of the source.
    r.NumeroCalendrier = source.NumeroCalendrier;
    r.LiensSelonEleves = source.LiensSelonEleves;
    r.EffectifSaisi = source.EffectifSaisi;
    r.Couleur = source.Couleur;
    r.LibelleLong = source.LibelleLong;
    b->XiRessource()->Modifier(copie, r);
    const std::vector<uint32_t> sousFamilles =
        b->XiRelationFamille()->GetSousFamillesElement(ANumeroRessource, TypeGenreFamilles::GF_Classes);
    if (!sousFamilles.empty()) {
      Intf<IServiceFamille> familles = ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille");
      for (uint32_t sf : sousFamilles) {
        uint32_t lien = 0;
        familles->AjouterSousFamilleAElement(sf, TypeGenreFamilles::GF_Classes, copie, lien);
      }
    }
    ServiceDeBaseRequis<IServiceRessourceCursus>(b, "IServiceRessourceCursus")
        ->AffecterLesCursusDeLaRessource(ANumeroRessource, copie, OOT_ContinuerSiErreur);
    // A class brings its partitions along; the partition service copies them from the source.
    if (source.Genre == G::Classe)
      ServiceDeBaseRequis<IServicePartition>(b, "IServicePartition")->DupliquerDeLaPromotion(ANumeroRessource, copie);
    this->RecolorerPartitionsClasse(copie);
    // A group is defined by its components, so the copy receives the same linked resources. The
    // other kinds have their subject relations copied instead.
    if (source.Genre == G::Groupe) {
      const uint32_t un[1] = {ANumeroRessource};
      const std::vector<uint32_t> liees = b->RequetesRessources()->GetRessourcesLiees(un);
      if (!liees.empty()) {
        Intf<IServiceGroupe> groupes = ServiceDeBaseRequis<IServiceGroupe>(b, "IServiceGroupe");
        for (uint32_t r2 : liees) groupes->AjouterComposante(r2, copie);
      }
    } else {
      TXiRelationRessourceMatiere* matieres = b->XiRelationRessourceMatiere();
      for (uint32_t n : matieres->GetRelationsDeRessource(ANumeroRessource)) {
        // The relation is taken by value because AjouterMatiere creates rows in this same table
        // while the loop runs. The personal subject is passed on, so a personalisation is copied
        // together with its subject.
        const TypeRelationRessourceMatiere rel = *matieres->Donnees(n);
        uint32_t creee = 0;
        this->AjouterMatiere(copie, rel.NumeroMatiere, rel.GenreRessource, creee, rel.NumeroMatierePerso);
      }
    }
  });
  ANumeroCree = copie;
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::CreationAutomatiqueTDOptions(
    int32_t ACouleur, bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition, const std::string& AModeLeCode,
    const std::string& AModeLeNom, uint32_t ANombreACreer, std::span<const uint32_t> ATableauPartitions, bool ACreerTD,
    int32_t ATailleMaxDiplEtPart, TypeOptionOperationTableau AOption, TCardinalDynArray& ATableauResultat) {
  // For each partition, builds a name model and a code model, then creates the requested number of
  // parts by numbering them. Failures are gathered in the result along the way, and GetResultat
  // applies the option at the end.
  ATableauResultat.clear();
  TBaseXiKC* b = this->BaseXiKC();
  // The elements are the creations' counters, not resource numbers: a
  // counter that names no resource travels as ident 0 instead of failing the
  // whole answer.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), true);
  // The set gives the caller distinct numbers in ascending order, whatever the order of the
  // partitions.
  std::set<uint32_t> crees;
  const G genre = ACreerTD ? G::TD : G::Option;
  for (uint32_t p : ATableauPartitions) {
    // Numbering starts again at 1 for each partition, which is possible because names need to be
    // unique just within one.
    uint32_t n = 0;
    std::string modeleNom, modeleCode;
    try {
      TypePartition partition;
      b->XiPartition()->LireArticleExistant(p, partition);
      const TypeRessource classe = LireRessource(partition.NumeroClasse);
      // With the class "Informatique", the partition "Langues", a limit of 4 and the model "TD
      // ##", the names start from "Info Lang TD ##". The limit applies to each prefix and leaves
      // out the blank. The partition's name is used for TD and not for options.
      if (AAvecNomPromo) modeleNom += Couper(classe.Nom, ATailleMaxDiplEtPart) + " ";
      if (ACreerTD && AAvecNomPartition) modeleNom += Couper(partition.Nom, ATailleMaxDiplEtPart) + " ";
      modeleNom += AModeLeNom;
      modeleCode = AModeLeCode;
      if (AAvecCodePromo) {
        std::string code = classe.Code;
        // With a class code of 16 units and the model "G##", 16 + 1 + 3 reaches the limit, so the
        // class code is cut to 16 - 3 = 13 units. The blank is not part of that subtraction, and
        // the final code has 13 + 1 + 3 = 17 units.
        if (Longueur(code) + 1 + Longueur(AModeLeCode) >= kTailleMaxCode)
          code = Couper(code, kTailleMaxCode - Longueur(AModeLeCode));
        modeleCode = code + " " + AModeLeCode;
      }
    } catch (const Exception& e) {
      // Without its models a partition can receive nothing. The error is recorded under the
      // partition's number and the next partition is tried.
      resultat->AjouterExceptionElement(e, p, AOption);
      continue;
    }
    for (uint32_t k = 0; k < ANombreACreer; ++k) {
      // The number and the loop counter are separate: names already present in the partition use
      // up numbers but not creations. To create two parts where "TD 01" exists, the first takes
      // number 2 and the second number 3.
      ++n;
      std::string nom;
      try {
        nom = NumeroterNom(modeleNom, n);
        while (b->RequetesClasses()->ExisteNomDansPartition(nom, p)) nom = NumeroterNom(modeleNom, ++n);
        if (nom.empty()) LeverResultat<TResultatBaseCreationImpossible>();
      } catch (const Exception& e) {
        resultat->AjouterExceptionElement(e, n, AOption);
        // A failure while naming ends this partition, since higher numbers do not give shorter
        // names. A failure of the creation further down loses one element and the loop goes on
        // with the next number.
        break;
      }
      try {
        uint32_t cree = 0;
        // The code takes the same number as the name, so "TD 03" goes with "G03" even when earlier
        // numbers were skipped. For TD the flag also asks for links with the TD of the class's
        // other partitions.
        this->CreerRessource(genre, NumeroterCode(modeleCode, n), nom, "", ACouleur, p, ACreerTD, 0, 0, false, cree);
        resultat->AjouterSucces();
        crees.insert(cree);
      } catch (const Exception& e) {
        resultat->AjouterExceptionElement(e, n, AOption);
      }
    }
  }
  ATableauResultat.assign(crees.begin(), crees.end());
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

// --- fields

template <class I>
void TServiceRessourceDe<I>::ModifierNomOuCode(uint32_t ANumeroRessource, const std::string& AValeur, bool ANom) {
  // Shared by ModifierNom and ModifierCode; ANom chooses the field. An unchanged value returns
  // before the right is asked, so writing the same name again succeeds even for a user who may not
  // modify the resource.
  this->VerifierModificationArticle(*this->BaseXiKC()->XiRessource(), ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  if ((ANom ? r.Nom : r.Code) == AValeur) return;
  ExigerDroitModification(r.Genre);
  this->ExecuterEnTransaction([&] {
    (ANom ? r.Nom : r.Code) = AValeur;
    // The new identity is checked as a whole: a name used by another resource of the same kind and
    // partition is accepted as long as the first name or the code differs. Finding the resource
    // itself is not a conflict.
    uint32_t autre = 0;
    if (!EstRessourceUnique(r.Genre, r.Nom, r.Prenom, r.Code, PartitionDe(ANumeroRessource), autre) &&
        autre != ANumeroRessource)
      LeverResultat<TResultatBaseCreationImpossible>();
    // The record is written before the propagation, which reads it back. Both stay in one
    // transaction, so the copies in the relations cannot disagree with the resource.
    this->BaseXiKC()->XiRessource()->Modifier(ANumeroRessource, r);
    PropagerNomEtCode(ANumeroRessource, OOT_AnnulerSiErreur);
  });
}

template <class I>
void TServiceRessourceDe<I>::ModifierNom(uint32_t ANumeroRessource, const std::string& ANom) {
  ModifierNomOuCode(ANumeroRessource, ANom, true);
}

template <class I>
void TServiceRessourceDe<I>::ModifierCode(uint32_t ANumeroRessource, const std::string& ACode) {
  ModifierNomOuCode(ANumeroRessource, ACode, false);
}

// The elements go one by one through ModifierNom, so the uniqueness test also plays between them:
// two TD of one partition with the same code cannot both take the same name, and the second is
// refused.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierNomTableau(std::span<const uint32_t> ATableauRessources,
                                                           const std::string& ANom, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Modification,
                                            this->BaseXiKC()->XiRessource(), ATableauRessources, AOption,
                                            [&](uint32_t n) { ModifierNom(n, ANom); });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierCodeTableau(std::span<const uint32_t> ATableauRessources,
                                                            const std::string& ACode, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Modification,
                                            this->BaseXiKC()->XiRessource(), ATableauRessources, AOption,
                                            [&](uint32_t n) { ModifierCode(n, ACode); });
}

// Replaces the whole record. The kind is fixed at creation and cannot be changed this way, because
// rights, login and relations depend on it. The caller's record is modified too: its Ident is
// overwritten with the stored one.
template <class I>
void TServiceRessourceDe<I>::Modifier(uint32_t ANumeroRessource, TypeRessource& ARessource) {
  TXiRessource* ressources = this->BaseXiKC()->XiRessource();
  this->VerifierModificationArticle(*ressources, ANumeroRessource);
  const TypeRessource ancien = LireRessource(ANumeroRessource);
  ExigerDroitModification(ancien.Genre);
  if (ARessource.Genre != ancien.Genre) LeverResultat<TResultatBaseContexteIncorrect>();
  uint32_t autre = 0;
  if (!EstRessourceUnique(ARessource.Genre, ARessource.Nom, ARessource.Prenom, ARessource.Code,
                          PartitionDe(ANumeroRessource), autre) &&
      autre != ANumeroRessource)
    LeverResultat<TResultatBaseCreationImpossible>();
  // Whatever identifier the caller sent, the stored one is kept, so that the row cannot change
  // identity.
  ARessource.Ident = ancien.Ident;
  // Relations hold copies of the name and the code and of no other changed field. When neither has
  // changed, a single write is enough and no transaction is needed.
  if (ARessource.Nom == ancien.Nom && ARessource.Code == ancien.Code) {
    ressources->Modifier(ANumeroRessource, ARessource);
    return;
  }
  this->ExecuterEnTransaction([&] {
    ressources->Modifier(ANumeroRessource, ARessource);
    PropagerNomEtCode(ANumeroRessource, OOT_AnnulerSiErreur);
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierCouleurTableau(std::span<const uint32_t> ATableauRessources,
                                                               int32_t ACouleur, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) {
                                    // One right, that of classes, covers the colour of the kinds
                                    // accepted here. Teachers and rooms in the selection are
                                    // passed over without an error, so a mixed selection does not
                                    // fail because of them.
                                    ExigerDroit(TypeDroitRessource::ModifierDiplome);
                                    ModifierChamp(n, true, [&](TypeRessource& r) {
                                      if (r.Genre == G::Professeur || r.Genre == G::Salle) return false;
                                      r.Couleur = ACouleur;
                                      return true;
                                    });
                                  });
}

// The limit is counted in places, from 0 to the number of places in a day, both included. With a
// day of 20 places, 20 is accepted and 21 refused.
template <class I>
void TServiceRessourceDe<I>::ModifierMaxHeuresJour(uint32_t ANumeroRessource, int32_t AMaxHeuresJour) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    if (AMaxHeuresJour < 0 || AMaxHeuresJour > this->BaseXiKC()->ParametresTemps()->GetPlacesParJour())
      LeverResultat<TResultatBaseModificationElementImpossible>();
    r.MaxHeuresJour = AMaxHeuresJour;
    return true;
  });
}

// Same rule over the week: with 5 days of 20 places, the values 0 to 100 are accepted.
template <class I>
void TServiceRessourceDe<I>::ModifierMaxHeuresHebdo(uint32_t ANumeroRessource, int32_t AMaxHeuresHebdo) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    if (AMaxHeuresHebdo < 0 || AMaxHeuresHebdo > this->BaseXiKC()->ParametresTemps()->GetPlacesParSemaine())
      LeverResultat<TResultatBaseModificationElementImpossible>();
    r.MaxHeuresHebdo = AMaxHeuresHebdo;
    return true;
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierMHJDuTableau(std::span<const uint32_t> ATableauRessources,
                                                             int32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierMaxHeuresJour(n, AMaxHeuresJour); });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierMHHDuTableau(std::span<const uint32_t> ATableauRessources,
                                                             int32_t AMaxHeuresHebdo,
                                                             TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierMaxHeuresHebdo(n, AMaxHeuresHebdo); });
}

// Sets the head count, which for a room is its capacity. The rules for rooms keep a group of rooms
// no larger than its smallest room, so that what fits the group fits each room in it. Teachers
// have no head count and are refused.
template <class I>
void TServiceRessourceDe<I>::ModifierEffectifSaisi(uint32_t ANumeroRessource, int32_t AEffectif) {
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
      if (r.Genre == G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
      ExigerDroitModification(r.Genre);
      if (AEffectif < 0 || AEffectif > 99999) LeverResultat<TResultatBaseModificationImpossible>();
      if (r.Genre == G::Salle) {
        if (AccesSalleInterdit(b, ANumeroRessource)) LeverResultat<TResultatBaseArticleProtege>();
        // For a room, 0 means no limit. It is turned into the largest integer for the comparisons,
        // since a plain comparison would take it for the smallest capacity.
        const auto capacite = [](int32_t e) { return e == 0 ? INT32_MAX : e; };
        TRequetesSalles* salles = b->RequetesSalles();
        const uint32_t groupe = salles->GetGroupeDeSalles(ANumeroRessource);
        // A room cannot go below its group: in a group of 30, setting a room to 25 is refused,
        // while 30 or 0 is accepted. The lookup can answer with the room itself, in which case
        // there is no group to compare with.
        if (groupe != 0 && groupe != ANumeroRessource &&
            capacite(AEffectif) < capacite(LireRessource(groupe).EffectifSaisi))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        // In the other direction, a group with rooms of 30 and 40 accepts up to 30. Setting it to
        // 0 is refused as soon as one of its rooms has a limit.
        if (salles->EstGroupeDeSalles(ANumeroRessource))
          for (uint32_t s : salles->GetSallesDuGroupe(ANumeroRessource))
            if (capacite(AEffectif) > capacite(LireRessource(s).EffectifSaisi))
              LeverResultat<TResultatBaseModificationElementImpossible>();
      }
      r.EffectifSaisi = AEffectif;
      return true;
    });
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierEffectifDuTableau(std::span<const uint32_t> ATableauRessources,
                                                                  int32_t AEffectif, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierEffectifSaisi(n, AEffectif); });
}

// Switches publication on or off. Rights and the room's protection are tested before the value, so
// a user without access is refused even when nothing would change. An unchanged value causes no
// write.
template <class I>
void TServiceRessourceDe<I>::ModifierPublication(uint32_t ANumeroRessource, bool AEstPublie) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    if (AccesSalleInterdit(this->BaseXiKC(), ANumeroRessource)) LeverResultat<TResultatBaseArticleProtege>();
    if (r.EstPublie == AEstPublie) return false;
    r.EstPublie = AEstPublie;
    return true;
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierPublicationTableau(std::span<const uint32_t> ATableauRessources,
                                                                   bool AEstPublie, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

// Protection and owner are written together, so no reader sees the new protection with the
// previous owner. ModifierProprio changes the owner and leaves the protection as it is.
template <class I>
void TServiceRessourceDe<I>::ModifierAccesLimite(uint32_t ANumeroRessource, TypeProtectionAcces AProtection,
                                                 uint32_t ANumeroCopieUtilisateur) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    r.Protection = AProtection;
    r.Proprietaire = ANumeroCopieUtilisateur;
    return true;
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierAccesLimiteTableau(std::span<const uint32_t> ATableauRessources,
                                                                   TypeProtectionAcces AProtection,
                                                                   uint32_t ANumeroCopieUtilisateur,
                                                                   TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(), ATableauRessources, AOption,
      [&](uint32_t n) { ModifierAccesLimite(n, AProtection, ANumeroCopieUtilisateur); });
}

template <class I>
void TServiceRessourceDe<I>::ModifierProprio(uint32_t ANumeroRessource, uint32_t ANumeroCopieUtilisateur) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    r.Proprietaire = ANumeroCopieUtilisateur;
    return true;
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierProprioTableau(std::span<const uint32_t> ATableauRessources,
                                                               uint32_t ANumeroCopieUtilisateur,
                                                               TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// Changes the calendar of a class or a part. The number 0 stands for the default calendar,
// resolved at this moment: the resource stores that calendar's number and does not follow a later
// change of default.
template <class I>
void TServiceRessourceDe<I>::ModifierCalendrier(uint32_t ANumeroRessource, uint32_t ANumeroCalendrier) {
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    b->XiCalendrier()->VerifierArticleExiste(ANumeroCalendrier, true);
    // ModifierChamp does not report whether it wrote, so the function passed to it notes it here
    // for the step that follows.
    bool change = false;
    ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
      if (r.Genre != G::Classe && !EstPartie(r.Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
      if (!PossedeDroit(r.Genre == G::Classe ? TypeDroitRessource::ModifierDiplome : TypeDroitRessource::ModifierTD))
        LeverResultat<TResultatBaseModificationImpossible>();
      const uint32_t calendrier = ANumeroCalendrier ? ANumeroCalendrier : b->XiCalendrier()->GetCalendrierParDefaut();
      if (calendrier == r.NumeroCalendrier) return false;
      r.NumeroCalendrier = calendrier;
      change = true;
      return true;
    });
    // The cursus already assigned are removed when the calendar really changes, and are kept when
    // the same calendar is given again. The transaction ties the two, so a removal that fails also
    // cancels the change of calendar.
    if (change)
      ServiceDeBaseRequis<IServiceRessourceCursus>(b, "IServiceRessourceCursus")
          ->EnleverTousLesCursusDeLaRessource(ANumeroRessource, OOT_AnnulerSiErreur);
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierCalendrierDuTableau(std::span<const uint32_t> ATableauRessources,
                                                                    uint32_t ANumeroCalendrier,
                                                                    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierCalendrier(n, ANumeroCalendrier); });
}

// Groups and rooms carry no address. The text is stored as given, and an empty one clears the
// field.
template <class I>
void TServiceRessourceDe<I>::ModifierEmail(uint32_t ANumeroRessource, const std::string& AEmail) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    if (r.Genre == G::Groupe || r.Genre == G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
    ExigerDroitModification(r.Genre);
    r.Email = AEmail;
    return true;
  });
}

// Groups and teachers have no long label. Unlike most setters here, this one does not ask for the
// table's modification check; the right for the kind is still required.
template <class I>
void TServiceRessourceDe<I>::ModifierLibelleLong(uint32_t ANumeroRessource, const std::string& ALibelle) {
  ModifierChamp(ANumeroRessource, false, [&](TypeRessource& r) {
    if (r.Genre == G::Groupe || r.Genre == G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
    ExigerDroitModification(r.Genre);
    r.LibelleLong = ALibelle;
    return true;
  });
}

// Sets the external identifier, which is unique within a kind. Classes, TD and options also share
// one space: an identifier held by a class is refused to a TD, but a teacher may hold the same
// one. An empty value clears the field and needs no search.
template <class I>
void TServiceRessourceDe<I>::ModifierIdentifiant(uint32_t ANumeroRessource, const std::string& AIdentifiant) {
  TRequetesRessources* requetes = this->BaseXiKC()->RequetesRessources();
  ModifierChamp(ANumeroRessource, false, [&](TypeRessource& r) {
    ExigerDroitModification(r.Genre);
    if (!AIdentifiant.empty()) {
      const uint32_t detenteur = requetes->GetRessourceDIdentifiant(r.Genre, AIdentifiant);
      // The resource already holds this identifier, so there is nothing to write and no conflict
      // to report.
      if (detenteur == ANumeroRessource) return false;
      if (detenteur != 0) LeverResultat<TResultatBaseModificationImpossible>();
      if (r.Genre == G::Classe || EstPartie(r.Genre))
        for (G autre : {G::Classe, G::TD, G::Option})
          if (autre != r.Genre && requetes->GetRessourceDIdentifiant(autre, AIdentifiant) != 0)
            LeverResultat<TResultatBaseModificationImpossible>();
    }
    r.Identifiant = AIdentifiant;
    return true;
  });
}

// Adds weeks to the domain of modified weeks or takes them away. Starting from weeks 1 and 2,
// adding 2 and 3 gives 1 to 3. When the domain stays the same, the record is not written.
template <class I>
void TServiceRessourceDe<I>::MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout,
                                                       const TypeDomaine& ADomaine) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    const TypeDomaine d = AAjout ? r.DomaineModifie + ADomaine : r.DomaineModifie - ADomaine;
    if (d == r.DomaineModifie) return false;
    r.DomaineModifie = d;
    return true;
  });
}

// The right on classes is asked when the resource is one, before the value is compared, so an
// unchanged value does not get round it. The two ECTS setters that follow keep the same order.
template <class I>
void TServiceRessourceDe<I>::ModifierECTSAttributionParModule(uint32_t ANumeroRessource, bool AValeur) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    if (r.Genre == G::Classe) ExigerDroit(TypeDroitRessource::ModifierDiplome);
    if (r.ECTSAttributionParModule == AValeur) return false;
    r.ECTSAttributionParModule = AValeur;
    return true;
  });
}

template <class I>
void TServiceRessourceDe<I>::ModifierECTSAvecRattrapage(uint32_t ANumeroRessource, bool AValeur) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    if (r.Genre == G::Classe) ExigerDroit(TypeDroitRessource::ModifierDiplome);
    if (r.ECTSAvecRattrapage == AValeur) return false;
    r.ECTSAvecRattrapage = AValeur;
    return true;
  });
}

template <class I>
void TServiceRessourceDe<I>::ModifierECTSNoteSeuilRattrapage(uint32_t ANumeroRessource, uint16_t AValeur) {
  ModifierChamp(ANumeroRessource, true, [&](TypeRessource& r) {
    if (r.Genre == G::Classe) ExigerDroit(TypeDroitRessource::ModifierDiplome);
    if (r.ECTSNoteSeuilRattrapage == AValeur) return false;
    r.ECTSNoteSeuilRattrapage = AValeur;
    return true;
  });
}

// The right is asked once, before the loop, so a user without it gets a single refusal and not one
// per element. A resource that is not a room is an error of its own element.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierMemoTableau(std::span<const uint32_t> ATableau,
                                                            const std::string& AMemo, TypeOptionOperationTableau AOption) {
  ExigerDroit(TypeDroitRessource::ModifierSalle);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(), ATableau,
                                  AOption, [&](uint32_t n) {
                                    ModifierChamp(n, false, [&](TypeRessource& r) {
                                      if (r.Genre != G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
                                      r.Memo = AMemo;
                                      return true;
                                    });
                                  });
}

// Same scheme as the memo: one right for the whole call and rooms alone as elements. Just the
// fixed number is replaced; the rest of the telephone field stays.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierTelephoneTableau(std::span<const uint32_t> ATableau,
                                                                 const std::string& ATelephone,
                                                                 TypeOptionOperationTableau AOption) {
  ExigerDroit(TypeDroitRessource::ModifierSalle);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(), ATableau,
                                  AOption, [&](uint32_t n) {
                                    ModifierChamp(n, false, [&](TypeRessource& r) {
                                      if (r.Genre != G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
                                      r.Telephone.Fixe = ATelephone;
                                      return true;
                                    });
                                  });
}

// --- logins and passwords

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EffacerIdentifiantTableau(std::span<const uint32_t> ATableauRessources,
                                                                  TypeOptionOperationTableau AOption) {
  // An empty identifier skips the search for a holder, so several resources can be cleared in one
  // call without conflicting with each other.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierIdentifiant(n, ""); });
}

// Changes the login of a teacher or a room. Blanks are removed wherever they stand, so "a b "
// becomes "ab", and the cleaned value is both the one checked and the one stored. A login made of
// blanks alone ends up empty and is refused.
template <class I>
void TServiceRessourceDe<I>::ModifierIdentifiantConnexion(uint32_t ANumeroRessource,
                                                          const TypeLoginChiffre& AIdentifiant) {
  TBaseXiKC* b = this->BaseXiKC();
  const TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != G::Professeur && r.Genre != G::Salle) LeverResultat<TResultatBaseDroitsInsuffisants>();
  ExigerDroit(r.Genre == G::Salle ? TypeDroitRessource::ModifierSalle : TypeDroitRessource::ModifierProf);
  std::string clair = AIdentifiant.GetValeurEnClair();
  std::erase(clair, ' ');
  TypeLoginChiffre login;
  login.SetValeurEnClair(clair);
  const uint32_t authentifiant = AuthentifiantDe(ANumeroRessource, r);
  b->XiAuthentifiant()->VerifierArticleExiste(authentifiant);
  if (clair.empty()) LeverResultat<TResultatBaseModificationImpossible>();
  const TypeGenreConnexion connexion =
      r.Genre == G::Salle ? TypeGenreConnexion::GConnex_Salle : TypeGenreConnexion::GConnex_Professeur;
  // Logins are unique within a connection kind, so a room and a teacher may use the same one.
  // Finding the resource itself as the holder is accepted.
  const uint32_t detenteur = b->XiAuthentifiant()->GetIndividuDeLogin(clair, connexion);
  if (detenteur != 0 && detenteur != ANumeroRessource) LeverResultat<TResultatBaseLoginDejaUtilise>();
  ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")->ModifierLogin(authentifiant, login);
}

// Changes the password of a teacher or a room. AMasquerMDP is handed on to the credential service.
// A resource without a credential is refused, since this method does not create one.
template <class I>
void TServiceRessourceDe<I>::ModifierMotDePasse(uint32_t ANumeroRessource, const TypeMotDePasseChiffre& AMotDePasse,
                                                bool AMasquerMDP) {
  TBaseXiKC* b = this->BaseXiKC();
  const TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != G::Professeur && r.Genre != G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
  ExigerDroit(r.Genre == G::Salle ? TypeDroitRessource::ModifierSalle : TypeDroitRessource::ModifierProf);
  this->VerifierModificationArticle(*b->XiRessource(), ANumeroRessource);
  // The minimum length comes from the internet publication settings. Absent settings or a stored 0
  // give 8, so a password of 7 characters is then refused.
  int64_t minimum = b->XiPublicationSurInternet() ? b->XiPublicationSurInternet()->GetLongueurMotDePasse() : 0;
  if (minimum == 0) minimum = 8;
  if (Longueur(AMotDePasse.GetValeurEnClair()) < minimum) LeverResultat<TResultatBaseModificationElementImpossible>();
  const uint32_t authentifiant = AuthentifiantDe(ANumeroRessource, r);
  if (authentifiant == 0) LeverResultat<TResultatBaseModificationImpossible>();
  ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")
      ->ModifierMotDePasse(authentifiant, AMotDePasse, AMasquerMDP);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauRessources,
                                                                    const TypeMotDePasseChiffre& AMotDePasse,
                                                                    bool AMasquerMDP, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse, AMasquerMDP); });
}

// Gives each selected resource its own password: the draw is made inside the element's function,
// so two elements do not share one. The password goes straight to the credential service and is
// not returned to the caller.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau,
                                                                                int32_t ANbCaracteres,
                                                                                TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = this->BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiRessource(), ATableau, AOption, [&](uint32_t n) {
        ExigerDroit(TypeDroitRessource::ModifierProf);
        this->VerifierModificationArticle(*b->XiRessource(), n);
        const TypeRessource r = LireRessource(n);
        if (r.Genre != G::Professeur && r.Genre != G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
        // The length must lie between 1 and 54, the size of the alphabet. It is tested per
        // element, so a wrong length appears as an error on each of them.
        if (ANbCaracteres < 1 || ANbCaracteres > kTailleAlphabetMotDePasse)
          LeverResultat<TResultatBaseModificationImpossible>();
        TypeMotDePasseChiffre motDePasse;
        motDePasse.SetValeurEnClair(
            TCustomCodage::GetRandomString(ANbCaracteres, true, TypePwdChars{}, TypePwdChars{tcNum, tcMin, tcMaj}));
        const uint32_t authentifiant = AuthentifiantDe(n, r);
        if (authentifiant == 0) LeverResultat<TResultatBaseModificationImpossible>();
        ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")
            ->ModifierMotDePasse(authentifiant, motDePasse, false);
      });
}

// The setting belongs to rooms; other kinds are refused before the right is asked.
template <class I>
void TServiceRessourceDe<I>::ModifierPeriodeVespraDeporte(uint32_t ANumeroRessource,
                                                          TypePeriodeVespraDeporte APeriodeVespraDeporte) {
  ModifierChamp(ANumeroRessource, false, [&](TypeRessource& r) {
    if (r.Genre != G::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
    ExigerDroit(TypeDroitRessource::ModifierSalle);
    r.PeriodeVespraDeporte = APeriodeVespraDeporte;
    return true;
  });
}

// --- relations

template <class I>
void TServiceRessourceDe<I>::SupprimerRelationsEntreLesRessources(uint32_t ANumeroRessource1,
                                                                  uint32_t ANumeroRessource2) {
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource1);
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource2);
    TXiRelationRessources* relations = b->XiRelationRessources();
    // A relation has a direction, so both are searched. One of the two is enough for the call to
    // succeed, and finding neither is an error.
    const uint32_t aller = relations->ChercherRelationEntre(ANumeroRessource1, ANumeroRessource2);
    const uint32_t retour = relations->ChercherRelationEntre(ANumeroRessource2, ANumeroRessource1);
    if (aller == 0 && retour == 0) LeverResultat<TResultatBaseArticleInexistant>();
    // When both arguments name the same resource, the two searches give the same relation. The
    // existence test keeps the second turn from deleting a row that the first has already removed.
    for (uint32_t n : {aller, retour})
      if (n != 0 && relations->ArticleExiste(n)) SupprimerRelationRessources(n);
  });
}

// The row is read first so that an unknown number raises before the deletion is attempted.
template <class I>
void TServiceRessourceDe<I>::SupprimerRelationRessources(uint32_t ANumeroRelation) {
  TXiRelationRessources* relations = this->BaseXiKC()->XiRelationRessources();
  this->ExecuterEnTransaction([&] {
    TypeRelationRessources rel;
    relations->LireArticleExistant(ANumeroRelation, rel);
    relations->SupprimerArticle(ANumeroRelation);
  });
}

// The list of relations is built before the first deletion, and the cancelling option is fixed:
// the caller cannot choose to go on after a refused one.
template <class I>
void TServiceRessourceDe<I>::SupprimerRelationsRessource(uint32_t ANumeroRessource, Intf<IResultat>& AResultat) {
  TBaseXiKC* b = this->BaseXiKC();
  const std::vector<uint32_t> relations = b->RequetesRessources()->GetRelationsDeRessource(ANumeroRessource);
  AResultat = ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, b->XiRelationRessources(), relations,
                                       OOT_AnnulerSiErreur, [&](uint32_t n) { SupprimerRelationRessources(n); });
}

// --- links between parts

template <class I>
void TServiceRessourceDe<I>::ExigerDroitsLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                              bool ACreation) {
  // Asks for the rights that a link between two resources needs, from the kinds at both ends. A
  // class at either end asks for the right on classes, and a part for the right on TD; a link
  // between a class and a part needs both. Numbers that name no resource are ignored here and are
  // left to the caller's own checks.
  TXiRessource* ressources = this->BaseXiKC()->XiRessource();
  bool classe = false, partie = false;
  for (uint32_t n : {ANumeroRessource1, ANumeroRessource2})
    if (const TypeRessource* r = ressources->Donnees(n)) {
      classe = classe || r->Genre == G::Classe;
      partie = partie || EstPartie(r->Genre);
    }
  if (classe) ExigerDroit(TypeDroitRessource::ModifierDiplome);
  // When a link is being created, the right to create TD can replace the right to modify them.
  // CreerRessource can thus link a new TD for a user who may create but not modify. Deleting a
  // link does not have this alternative.
  if (partie && !PossedeDroit(TypeDroitRessource::ModifierTD) &&
      !(ACreation && PossedeDroit(TypeDroitRessource::CreerTD)))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
}

namespace {

// The kinds of the two resources alone: 4 when one is missing or both are
// the same, 1 when they cannot be linked, else 0.
int32_t GenresLiables(TXiRessource* ressources, uint32_t r1, uint32_t r2) {
  const TypeRessource* a = ressources->Donnees(r1);
  const TypeRessource* b = ressources->Donnees(r2);
  if (!a || !b || r1 == r2) return 4;
  const auto liable = [](G g) { return g == G::Classe || EstPartie(g); };
  return liable(a->Genre) && liable(b->Genre) ? 0 : 1;
}

}  // namespace

// Tells whether two resources can be linked: 0 yes, 1 for kinds that cannot be, 3 when they are
// not compatible, 4 when one is missing or both are the same. It answers with a code and does not
// raise, and AjouterLien turns the codes into errors.
template <class I>
int32_t TServiceRessourceDe<I>::ControlerLienPartie(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  TBaseXiKC* b = this->BaseXiKC();
  const int32_t genres = GenresLiables(b->XiRessource(), ANumeroRessource1, ANumeroRessource2);
  if (genres != 0) return genres;
  return RessourcesCompatibles(b, ANumeroRessource1, ANumeroRessource2, TDateTime(), TDateTime(), false) ? 0 : 3;
}

// Links two parts, or a class and a part of another family. The tests run in a fixed order,
// rights, kinds, family, common students, then compatibility, and the first that fails decides
// which error the user sees.
template <class I>
void TServiceRessourceDe<I>::AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                         uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TBaseXiKC* b = this->BaseXiKC();
  uint32_t cree = 0;
  this->ExecuterEnTransaction([&] {
    ExigerDroitsLien(ANumeroRessource1, ANumeroRessource2, true);
    if (ANumeroRessource1 == ANumeroRessource2) LeverResultat<TResultatBaseCreationImpossible>();
    // Rooms, teachers and groups are refused before the students are asked.
    switch (GenresLiables(b->XiRessource(), ANumeroRessource1, ANumeroRessource2)) {
      case 1: LeverResultat<TResultatBaseContexteIncorrect>();
      case 4: LeverResultat<TResultatBaseCreationImpossible>();
      default: break;
    }
    TRequetesRessources* requetes = b->RequetesRessources();
    // Resources with the same parent form one family. A class cannot be linked inside its own
    // family, while two of its parts can, and need no common student. Between two families at
    // least one student must belong to both resources.
    const bool memeFamille =
        requetes->GetRessourceParente(ANumeroRessource1) == requetes->GetRessourceParente(ANumeroRessource2);
    if (memeFamille && (b->XiRessource()->GetGenre(ANumeroRessource1) == G::Classe ||
                        b->XiRessource()->GetGenre(ANumeroRessource2) == G::Classe))
      LeverResultat<TResultatBaseLiensPartieEntreClasseEtTDOption>();
    if (!memeFamille && !b->RequetesEleves()->ExisteEleveCommun(ANumeroRessource1, ANumeroRessource2, 0))
      LeverResultat<TResultatBaseIncompatibiliteAffiliationLiensPartie>();
    // The codes 1 and 4 come from the same test as the earlier switch, so 3 is the refusal that
    // this call adds. The other cases keep the mapping complete.
    switch (ControlerLienPartie(ANumeroRessource1, ANumeroRessource2)) {
      case 0: break;
      case 1: LeverResultat<TResultatBaseContexteIncorrect>();
      case 3: LeverResultat<TResultatBaseIncompatibiliteVespraLiensPartie>();
      default: LeverResultat<TResultatBaseCreationImpossible>();
    }
    TXiLiensPartie* liens = b->XiLiensPartie();
    // A link that exists already is not an error: nothing is created and ANumeroCree stays 0.
    if (liens->GetLien(ANumeroRessource1, ANumeroRessource2) != 0) return;
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource1);
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource2);
    TypeLiensPartie lien;
    liens->InitialiserArticle(lien);
    lien.NumeroRessource1 = ANumeroRessource1;
    lien.NumeroRessource2 = ANumeroRessource2;
    cree = liens->Creer(lien);
  });
  ANumeroCree = cree;
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterLiensAvecTableau(std::span<const uint32_t> ATableauRessources,
                                                                uint32_t ANumeroRessource, int32_t& ANbLiensCrees,
                                                                TypeOptionOperationTableau AOption) {
  ANbLiensCrees = 0;
  TBaseXiKC* b = this->BaseXiKC();
  // The common resource is checked before the loop, so an unknown number fails the call once and
  // not on each element.
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ATableauRessources,
                                  AOption, [&](uint32_t e) {
                                    uint32_t cree = 0;
                                    this->AjouterLien(ANumeroRessource, e, cree);
                                    ++ANbLiensCrees;
                                  });
}

// Finds the link between two existing resources after checking the rights, or returns 0 when there
// is none. It passes false for creation, so the right to create TD is not enough for the deletions
// that use it.
template <class I>
uint32_t TServiceRessourceDe<I>::ChercherLienAutorise(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  TBaseXiKC* b = this->BaseXiKC();
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource1);
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource2);
  ExigerDroitsLien(ANumeroRessource1, ANumeroRessource2, false);
  return b->XiLiensPartie()->GetLien(ANumeroRessource1, ANumeroRessource2);
}

// Removing a link that does not exist is accepted and does nothing; missing resources and missing
// rights still raise.
template <class I>
void TServiceRessourceDe<I>::SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  if (const uint32_t lien = ChercherLienAutorise(ANumeroRessource1, ANumeroRessource2))
    this->BaseXiKC()->XiLiensPartie()->SupprimerArticle(lien);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::SupprimerLiensAvecTableau(std::span<const uint32_t> ATableauRessources,
                                                                  uint32_t ANumeroRessource,
                                                                  TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = this->BaseXiKC();
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ATableauRessources,
                                  AOption, [&](uint32_t e) { this->SupprimerLien(ANumeroRessource, e); });
}

// Removes the links of a resource and, for a class, those of its TD and options too. It works in
// two passes: rights are checked and numbers gathered first, then the deletion is made in one go.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::SupprimerTousLesLiens(uint32_t ANumeroRessource,
                                                              TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = this->BaseXiKC();
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource());
  std::vector<uint32_t> ressources{ANumeroRessource};
  if (b->XiRessource()->GetGenre(ANumeroRessource) == G::Classe) {
    TypeEnsembleCardinal parties;
    b->RequetesClasses()->GetTDEtOptions(ANumeroRessource, parties);
    for (uint32_t p : parties.Items())
      if (p != ANumeroRessource) ressources.push_back(p);
  }
  // A link between two parts of the same class is met twice, once from each end. The set keeps it
  // once, so the final deletion does not receive a number twice.
  std::set<uint32_t> aSupprimer;
  // Under OOT_AnnulerSiErreur a refusal raises the array result before
  // anything is deleted.
  for (uint32_t x : ressources)
    for (uint32_t y : b->XiLiensPartie()->GetPartiesLiees(x))
      ExecuterElementTableau(*resultat, y, AOption, [&] {
        if (const uint32_t lien = ChercherLienAutorise(x, y)) aSupprimer.insert(lien);
      });
  // The result is drawn up before the deletion because it may raise under the cancelling option.
  // With another option the refused links are reported and the authorised ones are deleted.
  Intf<IResultat> r = ResultatOperationTableau(*resultat, AOption);
  const std::vector<uint32_t> liens(aSupprimer.begin(), aSupprimer.end());
  if (!liens.empty()) b->XiLiensPartie()->SupprimerArticles(liens);
  return r;
}

// --- subjects

namespace {

// Rooms and groups carry no subjects, so the subject methods refuse these kinds.
bool GenrePorteurDeMatieres(G g) { return g == G::Professeur || g == G::Classe || EstPartie(g); }

}  // namespace

// Relates a subject to a resource. The caller names the kind it expects and a mismatch with the
// stored kind is refused. When the relation exists, it is left as it is, personal subject
// included, and ANumeroRelationCreee is not written, so callers set it to 0 beforehand.
template <class I>
void TServiceRessourceDe<I>::AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                            TypeGenreRessource AGenreRessource, uint32_t& ANumeroRelationCreee,
                                            uint32_t ANumeroMatierePerso) {
  if (!GenrePorteurDeMatieres(AGenreRessource)) LeverResultat<TResultatBaseContexteIncorrect>();
  const TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != AGenreRessource) LeverResultat<TResultatBaseContexteIncorrect>();
  ExigerDroitModification(r.Genre);
  TXiRelationRessourceMatiere* relations = this->BaseXiKC()->XiRelationRessourceMatiere();
  if (relations->GetRelation(AGenreRessource, ANumeroRessource, ANumeroMatiere) != 0) return;
  TypeRelationRessourceMatiere rel;
  relations->InitialiserArticle(rel);
  rel.GenreRessource = AGenreRessource;
  rel.NumeroRessource = ANumeroRessource;
  rel.NumeroMatiere = ANumeroMatiere;
  rel.NumeroMatierePerso = ANumeroMatierePerso;
  ANumeroRelationCreee = relations->Creer(rel);
}

// Crosses the two arrays, subject by subject. Errors are recorded under the resource, so one
// resource may be reported for several subjects: 2 subjects and 3 resources make 6 attempts.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterMatieresAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                 std::span<const uint32_t> ATableauMatieres,
                                                                 TypeGenreRessource AGenreRessource,
                                                                 uint32_t ANumeroMatierePerso,
                                                                 TypeOptionOperationTableau AOption) {
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource());
  for (uint32_t m : ATableauMatieres)
    for (uint32_t r : ATableauRessources)
      ExecuterElementTableau(*resultat, r, AOption, [&] {
        uint32_t creee = 0;
        this->AjouterMatiere(r, m, AGenreRessource, creee, ANumeroMatierePerso);
      });
  return ResultatOperationTableau(*resultat, AOption);
}

// The reverse of AjouterMatiere, with the same checks on kind and right. The subject itself must
// exist, but a relation that does not exist is passed over without an error.
template <class I>
void TServiceRessourceDe<I>::EnleverMatiere(uint32_t ANumeroRessource, TypeGenreRessource AGenreRessource,
                                            uint32_t ANumeroMatiere) {
  TBaseXiKC* b = this->BaseXiKC();
  if (!GenrePorteurDeMatieres(AGenreRessource)) LeverResultat<TResultatBaseContexteIncorrect>();
  const TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != AGenreRessource) LeverResultat<TResultatBaseContexteIncorrect>();
  ExigerDroitModification(r.Genre);
  b->XiMatiere()->VerifierArticleExiste(ANumeroMatiere);
  TXiRelationRessourceMatiere* relations = b->XiRelationRessourceMatiere();
  if (const uint32_t n = relations->GetRelation(AGenreRessource, ANumeroRessource, ANumeroMatiere))
    relations->SupprimerArticle(n);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverToutesLesMatieres(uint32_t ANumeroRessource,
                                                                 TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = this->BaseXiKC();
  TXiRelationRessourceMatiere* relations = b->XiRelationRessourceMatiere();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, relations);
  // The right is chosen from the kind stored in each relation, so the resource record is not read.
  // A refused relation is recorded and the others are still tried; the option is applied when the
  // result is drawn up.
  for (uint32_t n : relations->GetRelationsDeRessource(ANumeroRessource)) {
    try {
      ExigerDroitModification(relations->Donnees(n)->GenreRessource);
      relations->SupprimerArticle(n);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, n, AOption);
    }
  }
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverMatieresAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                 std::span<const uint32_t> ATableauMatieres,
                                                                 TypeOptionOperationTableau AOption) {
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource());
  for (uint32_t r : ATableauRessources) {
    // The kind is read once per resource and serves for the whole list of subjects. A resource
    // that cannot be read is reported once and skipped, not once per subject. The initial value is
    // a placeholder, replaced before use.
    G genre = G::Professeur;
    try {
      genre = LireRessource(r).Genre;
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, r, AOption);
      continue;
    }
    for (uint32_t m : ATableauMatieres)
      ExecuterElementTableau(*resultat, r, AOption, [&] { this->EnleverMatiere(r, genre, m); });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// Makes a class or a part see one subject under another, personal one. The personal subject lives
// in the relation between resource and subject, so the method updates, creates or removes that
// relation.
template <class I>
void TServiceRessourceDe<I>::ModifierMatierePerso(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                                  uint32_t ANumeroMatierePerso, bool AUniquement) {
  TBaseXiKC* b = this->BaseXiKC();
  const TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != G::Classe && !EstPartie(r.Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  ExigerDroitModification(r.Genre);
  // With AUniquement, a resource that has no course in this subject is left alone. This lets a
  // call on a whole selection touch just the resources concerned.
  if (AUniquement && NombreCoursMatiereRessource(b, ANumeroMatiere, ANumeroRessource) == 0) return;
  TXiRelationRessourceMatiere* relations = b->XiRelationRessourceMatiere();
  const uint32_t n = relations->GetRelation(r.Genre, ANumeroRessource, ANumeroMatiere);
  // Personalising a subject by nothing or by itself means no personalisation. The relation is then
  // removed entirely, not kept with an empty personal subject, and when there is none nothing
  // happens.
  if (ANumeroMatierePerso == 0 || ANumeroMatierePerso == ANumeroMatiere) {
    if (n != 0) this->EnleverMatiere(ANumeroRessource, r.Genre, ANumeroMatiere);
    return;
  }
  // No chain of personalisations.
  if (EstMatierePersoDeRessource(b, ANumeroMatiere, ANumeroRessource) ||
      b->RequetesMatieres()->GetMatierePersonnalisee(ANumeroRessource, ANumeroMatierePerso, false) != 0)
    return;
  // An existing relation is changed in place because AjouterMatiere leaves one that is present
  // untouched, which would lose the new personal subject.
  if (n != 0) {
    TypeRelationRessourceMatiere rel;
    relations->LireArticleExistant(n, rel);
    rel.NumeroMatierePerso = ANumeroMatierePerso;
    relations->Modifier(n, rel);
    return;
  }
  uint32_t creee = 0;
  this->AjouterMatiere(ANumeroRessource, ANumeroMatiere, r.Genre, creee, ANumeroMatierePerso);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierMatierePersoDuTableau(std::span<const uint32_t> ATableauRessources,
                                                                      uint32_t ANumeroMatiere,
                                                                      uint32_t ANumeroMatierePerso, bool AUniquement,
                                                                      TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) {
                                    this->ModifierMatierePerso(n, ANumeroMatiere, ANumeroMatierePerso, AUniquement);
                                  });
}

// --- partitions

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterPartitionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                   std::span<const uint32_t> ATableauPartition,
                                                                   TypeOptionOperationTableau AOption) {
  // The two arrays are read in step: resource i goes to partition i. Different sizes are refused
  // before the first element, since the pairs would have no meaning.
  const auto attacher = [&]() -> Intf<IResultat> {
    Intf<IEditionResultatOperationTableau> resultat =
        CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource());
    if (ATableauRessources.size() != ATableauPartition.size()) LeverResultat<TResultatBaseContexteIncorrect>();
    for (size_t i = 0; i < ATableauRessources.size(); ++i)
      ExecuterElementTableau(*resultat, ATableauRessources[i], AOption,
                             [&] { AjouterRessourceAPartition(ATableauRessources[i], ATableauPartition[i]); });
    return ResultatOperationTableau(*resultat, AOption);
  };
  // Only the cancelling option needs a transaction around the whole array, so that one failure
  // also undoes the earlier elements. With the other options the elements that succeeded are kept.
  if (AOption == OOT_AnnulerSiErreur) return this->ExecuterEnTransactionAvecResultat(attacher);
  return attacher();
}

template <class I>
void TServiceRessourceDe<I>::RepartirTDDePartitionDansRegroupement(std::span<const uint32_t> ATableauPartition,
                                                                   int32_t ACouleurRegroupementParDefaut,
                                                                   TCardinalDynArray& ATableauRegroupement) {
  // Spreads the parts of several partitions over groupings by rank. If P holds A1, A2, A3 and Q
  // holds B1, B2, three groupings are made: A1 with B1, A2 with B2, and A3 alone. The partitions
  // are checked first, so an unknown one stops the call before any grouping is created.
  ATableauRegroupement.clear();
  TBaseXiKC* b = this->BaseXiKC();
  std::set<uint32_t> crees;
  // The numbers reach the caller through this on each way out, including the exception path, so
  // the groupings created before a failure are still known.
  const auto rendre = [&] { ATableauRegroupement.assign(crees.begin(), crees.end()); };
  try {
    for (uint32_t p : ATableauPartition)
      if (!b->XiPartition()->ArticleExiste(p)) LeverResultat<TResultatBaseContexteIncorrect>();
    // The TD and options of each partition, by name.
    TIndexComparaison<TypeRessource>* parNom = b->XiRessource()->FIndexNom;
    std::vector<std::vector<uint32_t>> parties;
    size_t rangs = 0;
    for (uint32_t p : ATableauPartition) {
      std::vector<uint32_t> l = b->XiRelationRessourcePartition()->GetRessourcesPartition(p);
      std::stable_sort(l.begin(), l.end(),
                       [&](uint32_t x, uint32_t y) { return parNom->RangDuNumero(x) < parNom->RangDuNumero(y); });
      // The longest partition decides how many groupings are made; shorter ones simply stop
      // contributing.
      rangs = std::max(rangs, l.size());
      parties.push_back(std::move(l));
    }
    if (rangs == 0) {
      rendre();
      return;
    }
    Intf<IServiceGroupe> groupes = ServiceDeBaseRequis<IServiceGroupe>(b, "IServiceGroupe");
    // One generator for every grouping: "Regroupement (1)", "(2)"... 100
    // tries in all.
    TNomCopie noms;
    noms.Init(rs::ServiceRessource_RS_Regroupement1(), "", "", 30, 100, true);
    for (size_t i = 0; i < rangs; ++i) {
      uint32_t groupe = 0;
      // Tries names until a creation succeeds. The generator is shared by the groupings and does
      // not start again, so a name refused for one is not tried for the next.
      while (groupe == 0 && !noms.NombreMaximalEssaiAtteint()) {
        const std::string nom = noms.ProchainNomDestination();
        try {
          groupes->Creer("", nom, 0, ACouleurRegroupementParDefaut, groupe);
        } catch (const Exception&) {
          groupe = 0;
        }
      }
      // The tries are used up and no grouping exists for this rank. The remaining ranks go through
      // the same test and end the same way.
      if (groupe == 0) continue;
      crees.insert(groupe);
      for (const std::vector<uint32_t>& l : parties) {
        if (i >= l.size()) continue;
        try {
          // A component that is refused leaves the grouping in place with those it could take.
          groupes->AjouterComposante(l[i], groupe);
        } catch (const Exception&) {
        }
      }
    }
  } catch (...) {
    rendre();
    throw;
  }
  rendre();
}

// Calls the given creation once for each partition and gathers the numbers it returns. They go
// into a local list and are handed over after the array operation has returned, so the caller's
// list stays empty when that operation raises.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::CreerPartiesPourTableauPartition(
    std::span<const uint32_t> ATableauPartitions, TypeOptionOperationTableau AOption, TCardinalDynArray& ANumerosCrees,
    const std::function<uint32_t(uint32_t)>& creer) {
  ANumerosCrees.clear();
  std::vector<uint32_t> crees;
  // The elements are partitions: the result converts them on that table.
  Intf<IResultat> r = ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Modification,
                                                         this->BaseXiKC()->XiPartition(), ATableauPartitions, AOption,
                                                         [&](uint32_t partition) { crees.push_back(creer(partition)); });
  ANumerosCrees = std::move(crees);
  return r;
}

// --- access records of protected resources

template <class I>
void TServiceRessourceDe<I>::ExigerDroitsExterieurs(uint32_t ANumeroRessource) {
  // The checks made for calls that come from outside: the modification right for the resource's
  // kind, then access to the room if it is protected. Calls between services skip them through the
  // flag their caller passes.
  ExigerDroitModification(LireRessource(ANumeroRessource).Genre);
  if (AccesSalleInterdit(this->BaseXiKC(), ANumeroRessource)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Grants groups and users access to a protected resource, in one transaction. AExterieur says
// whether the request came from outside; the rights are checked in that case.
template <class I>
void TServiceRessourceDe<I>::AjouterProtectionsRessource(uint32_t ANumeroRessource,
                                                         std::span<const uint32_t> ATableauGroupes,
                                                         std::span<const uint32_t> ATableauUsers, bool AExterieur) {
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    const TypeRessource r = LireRessource(ANumeroRessource);
    if (AExterieur) ExigerDroitsExterieurs(ANumeroRessource);
    TXiProtectionRessource* protections = b->XiProtectionRessource();
    const auto ajouter = [&](TypeGenreAdministre genre, uint32_t administre) {
      // A group or user for whom a record would serve no purpose stops the whole treatment, not
      // just its own entry, because the exception leaves the transaction body.
      if (ProtectionInutile(b, genre, administre)) LeverResultat<TResultatBaseAnnulationTraitementSansErreur>();
      const TypeAdministre partie{genre, administre};
      // One record per resource and party.
      if (ExisteAccesRessource(b, ANumeroRessource, partie)) return;
      TypeProtectionRessource p;
      protections->InitialiserArticle(p);
      p.GenreRessource = r.Genre;
      p.NumeroRessource = ANumeroRessource;
      p.Administre = partie;
      protections->Creer(p);
    };
    for (uint32_t g : ATableauGroupes) ajouter(TypeGenreAdministre::Grp, g);
    for (uint32_t u : ATableauUsers) ajouter(TypeGenreAdministre::User, u);
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterProtectionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                    std::span<const uint32_t> ATableauGroupes,
                                                                    std::span<const uint32_t> ATableauUsers,
                                                                    TypeOptionOperationTableau AOption) {
  // The origin of the call is asked once, under this method's own name, and passed down as a flag.
  // The shared routine below is then the same for outside and internal callers.
  const bool exterieur = this->AppelExterieur("AjouterProtectionsAuTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) {
                                    AjouterProtectionsRessource(n, ATableauGroupes, ATableauUsers, exterieur);
                                  });
}

// Withdraws access from groups and users and returns what failed. The missing entries are
// collected while the others are removed, and the transaction covers the whole, including the
// drawing up of the result.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverProtectionsRessource(uint32_t ANumeroRessource,
                                                                    std::span<const uint32_t> ATableauGroupes,
                                                                    std::span<const uint32_t> ATableauUsers,
                                                                    TypeOptionOperationTableau AOption,
                                                                    bool AExterieur) {
  TBaseXiKC* b = this->BaseXiKC();
  return this->ExecuterEnTransactionAvecResultat([&] {
    TXiProtectionRessource* protections = b->XiProtectionRessource();
    Intf<IEditionResultatOperationTableau> resultat =
        CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, protections);
    // The record is not used; the read is there to raise when the resource does not exist.
    LireRessource(ANumeroRessource);
    if (AExterieur) ExigerDroitsExterieurs(ANumeroRessource);
    const auto enlever = [&](TypeGenreAdministre genre, uint32_t administre) {
      try {
        const uint32_t n = NumeroAccesRessource(b, ANumeroRessource, TypeAdministre{genre, administre});
        if (n == 0) LeverResultat<TResultatBaseArticleInexistant>();
        protections->SupprimerArticle(n);
      } catch (const Exception& e) {
        // The failure is recorded under element 0: the elements of this result are access records,
        // and a missing one has no number to give.
        resultat->AjouterExceptionElement(e, 0, AOption);
      }
    };
    for (uint32_t g : ATableauGroupes) enlever(TypeGenreAdministre::Grp, g);
    for (uint32_t u : ATableauUsers) enlever(TypeGenreAdministre::User, u);
    return ResultatOperationTableau(*resultat, AOption);
  });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverProtections(uint32_t ANumeroRessource,
                                                           std::span<const uint32_t> ATableauGroupes,
                                                           std::span<const uint32_t> ATableauUsers,
                                                           TypeOptionOperationTableau AOption) {
  const bool exterieur = this->AppelExterieur("EnleverProtections");
  return EnleverProtectionsRessource(ANumeroRessource, ATableauGroupes, ATableauUsers, AOption, exterieur);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverProtectionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                    std::span<const uint32_t> ATableauGroupes,
                                                                    std::span<const uint32_t> ATableauUsers,
                                                                    TypeOptionOperationTableau AOption) {
  const bool exterieur = this->AppelExterieur("EnleverProtectionsAuTableau");
  // Each resource yields a result of its own with its failed withdrawals, which is why the variant
  // of the array operation that gathers results is used here.
  return ExecuterOperationTableauResultats(
      TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiRessource(), ATableauRessources, AOption,
      [&](uint32_t n) { return EnleverProtectionsRessource(n, ATableauGroupes, ATableauUsers, AOption, exterieur); });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverToutesLesProtections(uint32_t ANumeroRessource,
                                                                    TypeOptionOperationTableau AOption) {
  const bool exterieur = this->AppelExterieur("EnleverToutesLesProtections");
  TBaseXiKC* b = this->BaseXiKC();
  // The present holders are read first and passed as the lists to withdraw, so both kinds go
  // through the common routine. When nobody has an access record, the answer is a null result and
  // no transaction is opened.
  const std::vector<uint32_t> groupes = UtilisateursAutorisesRessource(b, ANumeroRessource, TypeGenreAdministre::Grp);
  const std::vector<uint32_t> users = UtilisateursAutorisesRessource(b, ANumeroRessource, TypeGenreAdministre::User);
  if (groupes.empty() && users.empty()) return nullptr;
  return EnleverProtectionsRessource(ANumeroRessource, groupes, users, AOption, exterieur);
}

// The record is read before it is deleted, because it is what tells which resource it protects and
// therefore whose rights must be checked.
template <class I>
void TServiceRessourceDe<I>::SupprimerProtection(uint32_t ANumeroProtectionRessource) {
  const bool exterieur = this->AppelExterieur("SupprimerProtection");
  TXiProtectionRessource* protections = this->BaseXiKC()->XiProtectionRessource();
  this->ExecuterEnTransaction([&] {
    TypeProtectionRessource p;
    protections->LireArticleExistant(ANumeroProtectionRessource, p);
    if (exterieur) ExigerDroitsExterieurs(p.NumeroRessource);
    protections->SupprimerArticle(ANumeroProtectionRessource);
  });
}

// --- wishes and unavailabilities by days and places

namespace {

using TRMD = TypeResultatModificationDisponibilite;
constexpr auto Indisponibilite = TypeGenreDisponibilite::GRDisponibilite;

// A run of places counted from the start of the week, both ends included.
struct TIntervallePlaces {
  int32_t Debut, Fin;
};

// Days, and places of the day within each of them.
struct TBlocJoursPlaces {
  // Days and places are counted from 0 and the bounds are included. The same place range applies
  // to each day of the block.
  int32_t PremierJour, DernierJour, PlaceDebut, PlaceFin;
  bool EstVide() const { return PremierJour > DernierJour || PlaceDebut > PlaceFin; }
  // Takes the common part of two blocks. With nothing in common the bounds cross: days 0 to 1 and
  // days 2 to 4 give 2 to 1, which EstVide recognises, so callers must test the result before
  // looping over it.
  TBlocJoursPlaces Inter(const TBlocJoursPlaces& a) const {
    return {std::max(PremierJour, a.PremierJour), std::min(DernierJour, a.DernierJour),
            std::max(PlaceDebut, a.PlaceDebut), std::min(PlaceFin, a.PlaceFin)};
  }
};

// A zone of places read as a block: the days from its first place's to its
// last place's, the places of the day from its first place's to its last
// place's.
TBlocJoursPlaces BlocDeZone(int32_t debut, int32_t fin, int32_t placesParJour) {
  // With 20 places a day, the zone from 25 to 67 gives days 1 to 3 and places 5 to 7: 25 is place
  // 5 of day 1 and 67 is place 7 of day 3.
  return {debut / placesParJour, fin / placesParJour, debut % placesParJour, fin % placesParJour};
}

// A request of days x places, checked against the week grid.
struct TDemandeJoursPlaces {
  TBlocJoursPlaces Bloc;
  int32_t PlacesParJour;
  // True when the request is one unbroken run of places, which is the case for a single day or for
  // whole days.
  bool UnIntervalle;

  int32_t NombreJours() const { return Bloc.DernierJour - Bloc.PremierJour + 1; }
  // With 10 places a day, days 1 to 2 and places 3 to 5 give two runs, 13 to 15 and 23 to 25. Days
  // 1 to 2 with places 0 to 9 are whole days and give a single run, 10 to 29.
  std::vector<TIntervallePlaces> Intervalles() const {
    const int32_t p = PlacesParJour;
    if (UnIntervalle)
      return {{Bloc.PremierJour * p + Bloc.PlaceDebut, Bloc.DernierJour * p + Bloc.PlaceFin}};
    std::vector<TIntervallePlaces> l;
    for (int32_t j = Bloc.PremierJour; j <= Bloc.DernierJour; ++j)
      l.push_back({j * p + Bloc.PlaceDebut, j * p + Bloc.PlaceFin});
    return l;
  }
};

// The number of days of the week grid.
int32_t JoursDeLaGrille(TParametresTemps* temps) {
  // A grid of 100 places with 20 a day has 5 days. A day without places gives 0 days and avoids
  // the division; LireDemande then refuses any request.
  const int32_t p = temps->GetPlacesParJour();
  return p > 0 ? temps->GetPlacesParSemaine() / p : 0;
}

// A day outside the week, a place outside the day or an unknown genre:
// TResultatBaseContexteIncorrect.
TDemandeJoursPlaces LireDemande(TParametresTemps* temps, TypeGenreDisponibilite genre, int32_t premierJour,
                                int32_t dernierJour, int32_t placeDebut, int32_t placeFin) {
  const int32_t p = temps->GetPlacesParJour(), jours = JoursDeLaGrille(temps);
  // Indexes start at 0 and stop before the count, so a week of 5 days accepts days 0 to 4. The
  // later computations of places rely on this check to stay inside the week.
  const auto dans = [](int32_t x, int32_t n) { return x >= 0 && x < n; };
  if (!dans(premierJour, jours) || !dans(dernierJour, jours) || !dans(placeDebut, p) || !dans(placeFin, p) ||
      (genre != TypeGenreDisponibilite::GRVoeu && genre != Indisponibilite))
    LeverResultat<TResultatBaseContexteIncorrect>();
  // Whole days follow each other without a gap, so they can be handled as one zone; a partial
  // range over several days leaves gaps between them.
  const bool un = premierJour == dernierJour || (placeDebut == 0 && placeFin == temps->GetDernierePlaceJour());
  return {{premierJour, dernierJour, placeDebut, placeFin}, p, un};
}

// Returns copies of the resource's zones of one kind. The callers add or remove zones while they
// go through the list, so pointers into the table would not do.
std::vector<TypeDisponibiliteRessource> ZonesDeGenre(TBaseXiKC* b, uint32_t ressource, TypeGenreDisponibilite genre) {
  std::vector<TypeDisponibiliteRessource> zones;
  TXiDisponibiliteRessource* table = b->XiDisponibiliteRessource();
  for (uint32_t n : table->GetDisponibilitesDeRessource(ressource))
    if (const TypeDisponibiliteRessource* d = table->Donnees(n); d && d->Genre == genre) zones.push_back(*d);
  return zones;
}

// Adds the request over the weeks W. A single room of a room group, given
// an unavailability, gets only what its group's unavailabilities cover.
TRMD AjouterZones(TServiceDonnee& service, TBaseXiKC* b, uint32_t ressource, const TypeRessource& r,
                  TypeGenreDisponibilite genre, TypeDomaine W, const TDemandeJoursPlaces& d) {
  Intf<IResultat> ignore;
  const auto ajouter = [&](int32_t debut, int32_t fin, TypeDomaine semaines) {
    service.AjouterDisponibiliteRessource(ressource, debut, fin, genre, semaines, ignore);
  };
  // The restriction concerns a single room receiving an unavailability. For other kinds, for
  // wishes and for groups of rooms the group is taken as 0 and the request is added as it stands.
  const uint32_t groupe = r.Genre == G::Salle && r.NombreSalles == 1 && genre == Indisponibilite
                              ? b->RequetesSalles()->GetGroupeDeSalles(ressource)
                              : 0;
  if (groupe == 0 || groupe == ressource) {
    for (const TIntervallePlaces& i : d.Intervalles()) ajouter(i.Debut, i.Fin, W);
    return TRMD::RMI_OK;
  }
  const std::vector<TypeDisponibiliteRessource> zones = ZonesDeGenre(b, groupe, Indisponibilite);
  if (d.UnIntervalle) {
    const TIntervallePlaces i = d.Intervalles().front();
    // The answer starts as partial and becomes complete when one zone of the group covers the
    // whole run and the requested weeks on its own. It therefore stays partial when the group has
    // no unavailability at all, in which case nothing is added to the room.
    TRMD resultat = TRMD::RMI_Partielle;
    for (const TypeDisponibiliteRessource& z : zones) {
      const TypeDomaine semaines = z.DomaineDisponibilite * W;
      if (semaines.EstVide() || z.PlaceFin < i.Debut || z.PlaceDebut > i.Fin) continue;
      // What is added is the common part in places and in weeks. For a request on places 10 to 19
      // and a group zone from 12 to 25, the room gets 12 to 19 and the answer is partial.
      ajouter(std::max(i.Debut, z.PlaceDebut), std::min(i.Fin, z.PlaceFin), semaines);
      if (z.PlaceDebut <= i.Debut && z.PlaceFin >= i.Fin && (W - z.DomaineDisponibilite).EstVide())
        resultat = TRMD::RMI_OK;
    }
    return resultat;
  }
  const int32_t p = d.PlacesParJour;
  int32_t complets = 0;
  for (const TypeDisponibiliteRessource& z : zones) {
    const TypeDomaine semaines = z.DomaineDisponibilite * W;
    if (semaines.EstVide()) continue;
    // For a request on several days, the group's zone is also read as days and places, so its
    // common part with the request is again a range of places repeated on each day.
    const TBlocJoursPlaces bloc = BlocDeZone(z.PlaceDebut, z.PlaceFin, p).Inter(d.Bloc);
    if (bloc.EstVide()) continue;
    // The zone covers the requested places of its days over the requested weeks; the days it
    // brings then count as complete.
    const bool complet = bloc.PlaceDebut == d.Bloc.PlaceDebut && bloc.PlaceFin == d.Bloc.PlaceFin &&
                         (W - z.DomaineDisponibilite).EstVide();
    for (int32_t j = bloc.PremierJour; j <= bloc.DernierJour; ++j) {
      ajouter(j * p + bloc.PlaceDebut, j * p + bloc.PlaceFin, semaines);
      if (complet) ++complets;
    }
  }
  // For a request on days 0 to 4, a group zone that covers just day 0 brings one complete day out
  // of five, so the answer is partial.
  return complets < d.NombreJours() ? TRMD::RMI_Partielle : TRMD::RMI_OK;
}

// Removes the request over the weeks W. A room group losing an
// unavailability keeps it on the places and weeks where one of its rooms is
// unavailable (RMI_Partielle then).
TRMD EnleverZones(TServiceDonnee& service, TBaseXiKC* b, uint32_t ressource, const TypeRessource& r,
                  TypeGenreDisponibilite genre, TypeDomaine W, const TDemandeJoursPlaces& d) {
  const auto enlever = [&](int32_t debut, int32_t fin, TypeDomaine semaines) {
    service.EnleverDisponibiliteRessource(ressource, debut, fin, genre, semaines);
  };
  // The rule applies to groups of rooms losing an unavailability. In the other cases the request
  // is removed as it stands.
  if (genre != Indisponibilite || !TRequetesSalles::EstGroupeDeSallesRessource(r)) {
    for (const TIntervallePlaces& i : d.Intervalles()) enlever(i.Debut, i.Fin, W);
    return TRMD::RMI_OK;
  }
  // The weeks each place of the request keeps for the group's rooms.
  const int32_t p = d.PlacesParJour;
  // One entry per place of the week, empty at first. The request was checked against the same grid
  // and the blocks below are cut down to it, so the index day times places per day plus place
  // stays within the array.
  std::vector<TypeDomaine> gardees(static_cast<size_t>(std::max(b->ParametresTemps()->GetPlacesParSemaine(), 0)));
  for (uint32_t salle : b->RequetesSalles()->GetSallesDuGroupe(ressource))
    for (const TypeDisponibiliteRessource& z : ZonesDeGenre(b, salle, Indisponibilite)) {
      const TypeDomaine semaines = z.DomaineDisponibilite * W;
      if (semaines.EstVide()) continue;
      const TBlocJoursPlaces bloc = BlocDeZone(z.PlaceDebut, z.PlaceFin, p).Inter(d.Bloc);
      if (bloc.EstVide()) continue;
      for (int32_t j = bloc.PremierJour; j <= bloc.DernierJour; ++j)
        for (int32_t q = bloc.PlaceDebut; q <= bloc.PlaceFin; ++q) {
          TypeDomaine& g = gardees[static_cast<size_t>(j * p + q)];
          // The rooms add up: when one room is unavailable in week 3 and another in week 5, the
          // group keeps both weeks on that place.
          g = g + semaines;
        }
    }
  bool partielle = false;
  for (const TIntervallePlaces& i : d.Intervalles())
    for (int32_t debut = i.Debut; debut <= i.Fin;) {
      // Goes through the run in stretches of places that keep the same weeks, so that one removal
      // serves a whole stretch. For places 10 to 14 where 12 and 13 keep week 5, the stretches are
      // 10 to 11, 12 to 13 and 14, and the middle one loses the requested weeks except week 5.
      const TypeDomaine B = gardees[static_cast<size_t>(debut)];
      int32_t fin = debut;
      while (fin < i.Fin && gardees[static_cast<size_t>(fin + 1)] == B) ++fin;
      // When the kept weeks cover the whole request, nothing is left to remove on this stretch and
      // no call is made.
      if (!(W - B).EstVide()) enlever(debut, fin, W - B);
      partielle = partielle || !B.EstVide();
      debut = fin + 1;
    }
  return partielle ? TRMD::RMI_Partielle : TRMD::RMI_OK;
}

}  // namespace

// Common to adding and removing. The output says how the request went: complete, partial,
// protected or error. Rights and the request's bounds raise, while a protected room comes back as
// a result, which lets the array version count it.
template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierUneDisponibilite(bool AAjout, uint32_t ANumeroRessource,
                                                                 TypeGenreDisponibilite AGenre,
                                                                 const TypeDomaine& ADomaine, int32_t APremierJour,
                                                                 int32_t ADernierJour, int32_t APlaceJourDebut,
                                                                 int32_t APlaceJourFin, TRMD& AResultat) {
  // Error is the starting value, so a caller that catches an exception from the checks or the
  // transaction does not read an old success. The real value is written after the transaction has
  // ended.
  AResultat = TRMD::RMI_Erreur;
  TBaseXiKC* b = this->BaseXiKC();
  this->VerifierModificationArticle(*b->XiRessource(), ANumeroRessource);
  const TypeRessource r = LireRessource(ANumeroRessource);
  ExigerDroitModification(r.Genre);
  TParametresTemps* temps = b->ParametresTemps();
  const TDemandeJoursPlaces demande =
      LireDemande(temps, AGenre, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin);
  if (AccesSalleInterdit(b, ANumeroRessource)) {
    AResultat = TRMD::RMI_Protege;
    return NouveauResultat<TResultatBaseDroitsInsuffisants>();
  }
  TRMD resultat = TRMD::RMI_OK;
  this->ExecuterEnTransaction([&] {
    // The locked weeks are taken out of the request before either routine sees it, so they are
    // changed neither by an addition nor by a removal.
    const TypeDomaine semaines = ADomaine - temps->GetDomaineVerrouillage();
    resultat = AAjout ? AjouterZones(*this, b, ANumeroRessource, r, AGenre, semaines, demande)
                      : EnleverZones(*this, b, ANumeroRessource, r, AGenre, semaines, demande);
  });
  AResultat = resultat;
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterUneDisponibilite(uint32_t ANumeroRessource,
                                                                TypeGenreDisponibilite AGenreDispo,
                                                                const TypeDomaine& ADomaine, int32_t APremierJour,
                                                                int32_t ADernierJour, int32_t APlaceJourDebut,
                                                                int32_t APlaceJourFin, TRMD& AResultat) {
  return ModifierUneDisponibilite(true, ANumeroRessource, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                  APlaceJourDebut, APlaceJourFin, AResultat);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverUneDisponibilite(uint32_t ANumeroRessource,
                                                                TypeGenreDisponibilite AGenreDispo,
                                                                const TypeDomaine& ADomaine, int32_t APremierJour,
                                                                int32_t ADernierJour, int32_t APlaceJourDebut,
                                                                int32_t APlaceJourFin, TRMD& AResultat) {
  return ModifierUneDisponibilite(false, ANumeroRessource, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                  APlaceJourDebut, APlaceJourFin, AResultat);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::ModifierUneDisponibiliteTableau(
    bool AAjout, std::span<const uint32_t> ATableauRessources, TypeGenreDisponibilite AGenre,
    const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin, int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
  // The counters are reset here and filled element by element. An element that raises is not
  // counted in any of them.
  ANbTotalementTraites = ANbTraitesPartiellement = ANbProteges = 0;
  TXiRessource* ressources = this->BaseXiKC()->XiRessource();
  // The single rooms after the others, ascending: their groups come first.
  std::vector<uint32_t> ordre, salles;
  // An unavailability added to a single room is limited to what its group already has, so a
  // selection holding both must treat the group first. A number without a record goes with the
  // others, and its failure is reported on its own element.
  for (uint32_t n : ATableauRessources) {
    const TypeRessource* r = ressources->Donnees(n);
    (r && r->Genre == G::Salle && r->NombreSalles == 1 ? salles : ordre).push_back(n);
  }
  std::sort(salles.begin(), salles.end());
  ordre.insert(ordre.end(), salles.begin(), salles.end());
  return ExecuterOperationTableauResultats(
      TypeGenreOperationTableau::Modification, ressources, ordre, AOption, [&](uint32_t n) {
        TRMD resultat = TRMD::RMI_Erreur;
        Intf<IResultat> r = ModifierUneDisponibilite(AAjout, n, AGenre, ADomaine, APremierJour, ADernierJour,
                                                     APlaceJourDebut, APlaceJourFin, resultat);
        // Protected rooms are counted apart from complete and partial successes. The result
        // returned with them still goes to the array operation, which deals with it under the
        // option given.
        switch (resultat) {
          case TRMD::RMI_OK: ++ANbTotalementTraites; break;
          case TRMD::RMI_Partielle: ++ANbTraitesPartiellement; break;
          case TRMD::RMI_Protege: ++ANbProteges; break;
          case TRMD::RMI_Erreur: break;
        }
        return r;
      });
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::AjouterUneDisponibiliteAuTableau(
    std::span<const uint32_t> ATableauRessources, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
  return ModifierUneDisponibiliteTableau(true, ATableauRessources, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                         APlaceJourDebut, APlaceJourFin, ANbTotalementTraites,
                                         ANbTraitesPartiellement, ANbProteges, AOption);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::EnleverUneDisponibiliteDuTableau(
    std::span<const uint32_t> ATableauRessources, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
  return ModifierUneDisponibiliteTableau(false, ATableauRessources, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                         APlaceJourDebut, APlaceJourFin, ANbTotalementTraites,
                                         ANbTraitesPartiellement, ANbProteges, AOption);
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::RecupererDisponibilitesDeClasseMere(std::span<const uint32_t> ATableauRessource,
                                                                            TypeOptionOperationTableau) {
  // Replaces the availabilities of each part in the selection by those of its class. The right is
  // asked once for the call. Resources that are not parts, or for which no class is found, are
  // passed over in silence, and the answer is a null result.
  ExigerDroit(TypeDroitRessource::ModifierTD);
  TBaseXiKC* b = this->BaseXiKC();
  TParametresTemps* temps = b->ParametresTemps();
  const int32_t p = temps->GetPlacesParJour(), jours = JoursDeLaGrille(temps);
  // An empty grid offers no place to copy and would lead to a division by zero below.
  if (p <= 0 || jours <= 0) return nullptr;
  const TypeDomaine verrouillees = temps->GetDomaineVerrouillage();
  for (uint32_t n : ATableauRessource) {
    const TypeRessource* r = b->XiRessource()->Donnees(n);
    if (!r || !EstPartie(r->Genre)) continue;
    const uint32_t classe = b->XiRelationRessourcePartition()->GetNumeroClasse(n);
    if (classe == 0 || classe == n) continue;
    // Both kinds are cleared over the whole grid first, so the part ends with the zones of its
    // class and not with a mixture. The outcome of each step is not used, hence the variable that
    // receives and drops it.
    TRMD ignore = TRMD::RMI_OK;
    for (TypeGenreDisponibilite g : {Indisponibilite, TypeGenreDisponibilite::GRVoeu})
      ModifierUneDisponibilite(false, n, g, DomainePlein, 0, jours - 1, 0, p - 1, ignore);
    TXiDisponibiliteRessource* zones = b->XiDisponibiliteRessource();
    // The zones of the class are copied before anything is added, since the additions go to the
    // same table.
    std::vector<TypeDisponibiliteRessource> aCopier;
    for (uint32_t z : zones->GetDisponibilitesDeRessource(classe))
      if (const TypeDisponibiliteRessource* d = zones->Donnees(z)) aCopier.push_back(*d);
    // With 10 places a day, the zone from 18 to 23 is copied as places 8 to 9 of day 1, then
    // places 0 to 3 of day 2. The cut by day is needed because ModifierUneDisponibilite takes one
    // range of places for its days and could not express the zone in a single call.
    for (const TypeDisponibiliteRessource& z : aCopier) {
      const TypeDomaine semaines = z.DomaineDisponibilite - verrouillees;
      // Zones that lie wholly in locked weeks have nothing to copy, and those with reversed or
      // negative bounds would give wrong days in the divisions below.
      if (semaines.EstVide() || z.PlaceDebut < 0 || z.PlaceDebut > z.PlaceFin) continue;
      // Day by day; what lies beyond the week grid is left out.
      for (int32_t j = z.PlaceDebut / p; j <= std::min(z.PlaceFin / p, jours - 1); ++j)
        ModifierUneDisponibilite(true, n, z.Genre, semaines, j, j, std::max(z.PlaceDebut - j * p, 0),
                                 std::min(z.PlaceFin - j * p, p - 1), ignore);
    }
  }
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(uint32_t ANumeroRessourceScr,
                                                                                           uint32_t ANumeroRessourceDest) {
  // A call from outside must hold the rights on the destination, the resource that is written to;
  // the source is just read.
  if (this->AppelExterieur("DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0")) ExigerDroitsExterieurs(ANumeroRessourceDest);
  this->DupliquerDisponibilitesRessource(ANumeroRessourceScr, ANumeroRessourceDest);
  return nullptr;
}

// --- registration

template <class I>
void TServiceRessourceDe<I>::DecrireOperationsRessource(IInfoServiceInvocable& AInfo) {
  // Tells the service description which table each number parameter belongs to, so that resource,
  // subject or partition numbers are converted on the right table. Parameters are recognised by
  // their names alone: renaming one in the interface without changing the table list makes it lose
  // its conversion.
  TBaseXiKC* b = this->BaseXiKC();
  const auto tables = TablesNumerosRessource(b);
  // The shared operations come first, in the interface's order.
  const int32_t nombre = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
  for (int32_t m = 3; m < nombre; ++m) {
    TInfoMethodeServiceInvocable* methode = AInfo.GetInfoMethodeDIndice(m);
    const std::string& operation = methode->FNom;
    for (int32_t i = 0; i < methode->GetNombreParametres(); ++i) {
      const std::string& parametre = methode->GetIEmeInfoParametre(i)->FNom;
      // In an array parameter it is the elements that carry the numbers, so "ATableauPartition" is
      // declared as "ATableauPartition.Elements". The search in the list still uses the bare
      // parameter name.
      const bool tableau = parametre.rfind("ATableau", 0) == 0;
      const std::string nom = tableau ? parametre + ".Elements" : parametre;
      // The same parameter name stands for different tables depending on the operation, so it
      // cannot be resolved by name like the others. It is looked up under a key of its own and
      // must not reach the general search below.
      if (parametre == "ANumeroCree") {
        // A part link for AjouterLien, the new resource otherwise.
        const std::string cle = operation == "AjouterLien" ? "ANumeroCree/AjouterLien" : "ANumeroRessource";
        for (const auto& [p, table] : tables)
          if (p == cle) DefinirSerialisateurNumeroArticle(AInfo, operation, nom, table);
        continue;
      }
      // This parameter is a whole record and not a number, so it gets the declaration for records
      // instead of a number conversion.
      if (parametre == "ARessource") {
        DeclarerArticleSiReseau(AInfo, operation, parametre, b->XiRessource());
        continue;
      }
      for (const auto& [p, table] : tables)
        if (parametre == p) DefinirSerialisateurNumeroArticle(AInfo, operation, nom, table);
    }
  }
}

template <class I>
void TServiceRessourceDe<I>::DeclarerService() {
  this->template DeclarerServiceMetier<I>([this](IInfoServiceInvocable& info) { DecrireOperationsRessource(info); });
}

// The member bodies are defined in this source and not in the header, so the class must be
// instantiated here for each interface that uses it. A new kind of resource service needs its own
// line, or its methods will be missing at link time.
template class TServiceRessourceDe<IServiceRessource>;
template class TServiceRessourceDe<IServiceSalle>;
template class TServiceRessourceDe<IServiceClasse>;
template class TServiceRessourceDe<IServiceGroupe>;
template class TServiceRessourceDe<IServiceOption>;
template class TServiceRessourceDe<IServiceProfesseur>;
template class TServiceRessourceDe<IServiceTD>;

}  // namespace kc
