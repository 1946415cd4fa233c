// The programme and programme-content services.
#include "services/ServiceProgramme.h"

#include <algorithm>
#include <set>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesCours.h"
#include "model/services/Documents_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/AccesSalles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- what both services share

bool TServiceProgrammeKC::PossedeDroit() { return PeutModifierProf(); }

// Leaves by an exception at the first refusal, so callers run it before they write anything for
// the article concerned. The general right is tested before the resource, so a user without it
// gets the insufficient-rights result even when the resource is protected as well.
void TServiceProgrammeKC::ExigerDroitsSiExterieur(bool exterieur, uint32_t ressource) {
  if (!exterieur) return;
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  // Resource 0 is what the owner lookup gives for a missing programme. It is passed over here so
  // that the existence check in the operation itself gives the error.
  if (ressource != 0 && AccesSalleInterdit(BaseXiKC(), ressource)) LeverResultat<TResultatBaseArticleProtege>();
}

uint32_t TServiceProgrammeKC::RessourceDuProgramme(uint32_t programme) const {
  return BaseXiKC()->XiProgramme()->GetRessourceDuProgramme(programme);
}

// Goes up two levels, content to programme to owning resource, because a content does not store
// its owner.
uint32_t TServiceProgrammeKC::RessourceDuContenu(uint32_t contenu) const {
  return RessourceDuProgramme(BaseXiKC()->XiProgrammeContenu()->GetProgrammeDuContenu(contenu));
}

// --- programmes

void TServiceProgramme::DeclarerService() {
  // The strings must match the operation and parameter names of the interface exactly, since
  // nothing here ties them to the C++ signatures at compile time. A renamed parameter has to be
  // changed here too. The ".Elements" suffix designates the entries of an array parameter rather
  // than the array.
  DeclarerServiceMetier<IServiceProgramme>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiProgramme* programmes = b->XiProgramme();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroRessource", b->XiRessource());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", programmes);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauProgramme.Elements", programmes);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauProgrammeDupliques.Elements", programmes);
    for (const char* operation : {"ModifierNom", "AssocierUnService", "EnleverLeServiceAssocie"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProgramme", programmes);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauProgrammes.Elements", programmes);
    DefinirSerialisateurNumeroArticle(info, "AssocierUnService", "ATableauRessource.Elements", b->XiRessource());
    // Publics and teachers are both numbers in the resource table, so the two arrays use the same
    // serialiser source. Only the subject comes from another table.
    DefinirSerialisateurNumeroArticle(info, "AssocierUnService", "ATableauProf.Elements", b->XiRessource());
    DefinirSerialisateurNumeroArticle(info, "AssocierUnService", "ANumeroMatiere", b->XiMatiere());
  });
}

void TServiceProgramme::Creer(uint32_t ANumeroRessource, const std::string& ANom, uint32_t& ANumeroCree) {
  // Cleared before the rights check and set again only after the transaction has returned, so a
  // refusal or a rollback leaves the caller with 0 and not with the number of an undone programme.
  ANumeroCree = 0;
  ExigerDroitsSiExterieur(AppelExterieur("Creer"), ANumeroRessource);
  TBaseXiKC* b = BaseXiKC();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource, false);
    TypeProgramme p;
    // The record gets its defaults first. Initialising after the assignments could wipe the owner
    // and the name.
    b->XiProgramme()->InitialiserArticle(p);
    p.NoRessource = ANumeroRessource;
    p.Nom = ANom;
    cree = b->XiProgramme()->Creer(p);
  });
  ANumeroCree = cree;
}

void TServiceProgramme::ModifierNom(uint32_t ANumeroProgramme, const std::string& ANomProgramme) {
  // The owner is looked up even for an inside call, but it only matters when the call is from
  // outside. A missing programme gives owner 0 and is left for ModifierArticle to refuse.
  ExigerDroitsSiExterieur(AppelExterieur("ModifierNom"), RessourceDuProgramme(ANumeroProgramme));
  ExecuterEnTransaction([&] {
    ModifierArticle(*BaseXiKC()->XiProgramme(), ANumeroProgramme, false,
                    [&](TypeProgramme& p) { p.Nom = ANomProgramme; });
  });
}

// Builds the copy through the public operations of the services instead of writing the tables
// directly, so the copied contents, web links and documents go through the same steps as those
// entered by hand. The free name is found before the transaction opens; everything that writes is
// inside it.
uint32_t TServiceProgramme::DupliquerProgramme(uint32_t programme) {
  TBaseXiKC* b = BaseXiKC();
  TXiProgramme* programmes = b->XiProgramme();
  TypeProgramme source;
  programmes->LireArticleExistant(programme, source);
  // The first copy name no programme of the resource holds.
  const std::string nom =
      NomDeCopieLibreSelon(source.Nom, kTailleNomCopie, kEssaisNomCopie, [&](const std::string& candidat) {
        // Answers whether the candidate name is taken: the index is searched on the pair resource
        // and name, and any number other than 0 means a programme holds it. The same name under
        // another resource does not count.
        TypeProgramme cle;
        cle.NoRessource = source.NoRessource;
        cle.Nom = candidat;
        return programmes->FIndexRessourceNom->ChercherNumero(cle) != 0;
      });

  uint32_t copie = 0;
  ExecuterEnTransaction([&] {
    // The nested Creer writes the number into copie, which lives outside the lambda so that it can
    // be returned once the transaction is over.
    Creer(source.NoRessource, nom, copie);
    TXiProgrammeContenu* contenus = b->XiProgrammeContenu();
    const std::vector<uint32_t> sources = contenus->GetContenusDuProgramme(programme);
    // Leaves the lambda only: the transaction ends normally and the copy, which has no contents,
    // is still returned. The content service is not asked for in that case.
    if (sources.empty()) return;
    Intf<IServiceProgrammeContenu> serviceContenus =
        ServiceDeBaseRequis<IServiceProgrammeContenu>(b, "IServiceProgrammeContenu");
    Intf<IServiceDocumentJoint> serviceDocuments;
    for (uint32_t n : sources) {
      // Taken by value, because the body creates articles in this same table while the fields of
      // the source are still being read.
      const TypeProgrammeContenu c = *contenus->Donnees(n);
      uint32_t nouveau = 0;
      serviceContenus->Creer(copie, c.Nom, nouveau);
      serviceContenus->ModifierDescription(nouveau, c.Description);
      serviceContenus->ModifierNbSeance(nouveau, c.NbSeance);
      // Replaces the order Creer has just given. If the sources come with orders 3 then 1, the
      // first copy is created at 1 and set to 3, the second is created at 4 and set to 1.
      // Inversion must stay off: with it, nothing is written when no content of the copy holds the
      // wanted order yet, as with 3 here.
      serviceContenus->ModifierNoOrdre(nouveau, c.NoOrdre, false);
      serviceContenus->ModifierDelai(nouveau, c.Delai);
      for (uint32_t url : b->XiRelationURLProgrammeContenu()->GetURLsProgrammeContenu(n)) {
        const uint32_t une[] = {url};
        serviceContenus->AjouterURLs(nouveau, une);
      }
      for (uint32_t document : b->XiRelationDocumentJoint()->GetDocumentsDuContenu(n)) {
        // Fetched at the first document met and then kept for the later contents, so copying a
        // programme without attached documents does not need the document service.
        if (!serviceDocuments)
          serviceDocuments = ServiceDeBaseRequis<IServiceDocumentJoint>(b, "IServiceDocumentJoint");
        serviceDocuments->AjouterAuProgrammeContenu(document, nouveau);
      }
    }
  });
  return copie;
}

Intf<IResultat> TServiceProgramme::DupliquerTableau(std::span<const uint32_t> ATableauProgramme,
                                                    TCardinalDynArray& ATableauProgrammeDupliques,
                                                    TypeOptionOperationTableau AOption) {
  // Read once under this operation's name and captured by the lambda, so each element is judged by
  // how the whole operation was called and not by the nested calls it makes.
  const bool exterieur = AppelExterieur("DupliquerTableau");
  TXiProgramme* programmes = BaseXiKC()->XiProgramme();
  ATableauProgrammeDupliques.clear();
  std::set<uint32_t> copies;
  // Shared by the normal end and the catch block, so the caller receives the finished copies in
  // both cases. The set supplies the ascending order.
  const auto rendre = [&] { ATableauProgrammeDupliques.assign(copies.begin(), copies.end()); };
  // A failed copy is reported, never raised: it does not stop the others.
  const TypeOptionOperationTableau option = AOption == OOT_AnnulerSiErreur ? OOT_ContinuerSiErreur : AOption;
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Creation, programmes);
  try {
    for (uint32_t programme : ATableauProgramme) {
      // Stands outside ExecuterElementTableau on purpose: a missing programme raises out of the
      // loop instead of being recorded as a failed element. With 5, 99, 6 and no programme 99, the
      // copy of 5 is given back and 6 is not reached.
      programmes->VerifierArticleExiste(programme, false);
      ExecuterElementTableau(*resultat, programme, option, [&] {
        // Inside the element, so a refusal for one programme is handled like a failed copy and the
        // loop can go on to programmes of other owners.
        ExigerDroitsSiExterieur(exterieur, RessourceDuProgramme(programme));
        // Reached only if the copy returned normally, so a rolled-back copy does not enter the
        // list. A programme given twice is copied twice, the second time under another name
        // because the first copy now holds its own.
        copies.insert(DupliquerProgramme(programme));
      });
    }
  } catch (...) {
    rendre();
    throw;
  }
  rendre();
  return ResultatOperationTableau(*resultat, option);
}

Intf<IResultat> TServiceProgramme::SupprimerTableau(std::span<const uint32_t> ATableauProgrammes,
                                                    TypeOptionOperationTableau AOption) {
  const bool exterieur = AppelExterieur("SupprimerTableau");
  TBaseXiKC* b = BaseXiKC();
  TXiProgramme* programmes = b->XiProgramme();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Suppression, programmes, ATableauProgrammes, AOption, [&](uint32_t programme) {
        // Checked per programme, since the array may mix programmes of several owners.
        ExigerDroitsSiExterieur(exterieur, RessourceDuProgramme(programme));
        ExecuterEnTransaction([&] {
          programmes->VerifierArticleExiste(programme, false);
          // The links and the contents go before the programme they refer to.
          // EnleverLeServiceAssocie also verifies that the programme exists, so it could not run
          // after the deletion.
          EnleverLeServiceAssocie(programme);
          const std::vector<uint32_t> contenus = b->XiProgrammeContenu()->GetContenusDuProgramme(programme);
          if (!contenus.empty()) {
            Intf<IServiceProgrammeContenu> service =
                ServiceDeBaseRequis<IServiceProgrammeContenu>(b, "IServiceProgrammeContenu");
            // The cancelling option is fixed here, whatever AOption says: AOption governs the
            // array of programmes, while the contents of one programme must go together.
            service->SupprimerTableau(contenus, OOT_AnnulerSiErreur);
          }
          programmes->SupprimerArticle(programme);
        });
      });
}

void TServiceProgramme::AssocierUnService(uint32_t ANumeroProgramme, std::span<const uint32_t> ATableauRessource,
                                          std::span<const uint32_t> ATableauProf, uint32_t ANumeroMatiere) {
  TBaseXiKC* b = BaseXiKC();
  // Owner 0 for a missing programme lets the resource check pass; LireArticleExistant below then
  // refuses the number before any of the silent returns.
  const uint32_t proprietaire = RessourceDuProgramme(ANumeroProgramme);
  ExigerDroitsSiExterieur(AppelExterieur("AssocierUnService"), proprietaire);
  TypeProgramme p;
  b->XiProgramme()->LireArticleExistant(ANumeroProgramme, p);
  if (ATableauRessource.empty()) return;
  // The owner must be listed as a teacher, not as a public: an owner found only in
  // ATableauRessource still ends the call here.
  if (std::find(ATableauProf.begin(), ATableauProf.end(), p.NoRessource) == ATableauProf.end()) return;
  // The publics then the teachers, each once.
  std::vector<uint32_t> ressources;
  // A linear search keeps the order of first appearance, which a set would lose. Publics 7, 9 and
  // teachers 9, 4 give 7, 9, 4, and the links are created in that order.
  for (std::span<const uint32_t> tableau : {ATableauRessource, ATableauProf})
    for (uint32_t r : tableau)
      if (std::find(ressources.begin(), ressources.end(), r) == ressources.end()) ressources.push_back(r);
  // Compares on the owner, not on ANumeroProgramme, so a service already held by another programme
  // of the same owner also stops the call. It must come after the duplicates are removed, since
  // the comparison is made on the final set of resources.
  if (b->RequetesCours()->ChercherProgrammeDeRessources(p.NoRessource, ANumeroMatiere, ressources) != 0) return;
  TXiRelationProgrammeRessource* liens = b->XiRelationProgrammeRessource();
  // Scans the links of all programmes, because an IdentRPR identifies a group across the whole
  // table. With 1, 2 and 4 in use the loop below stops at 3, so numbers freed by deletions are
  // used again. The search starts at 1, so 0 is not given to a group.
  std::set<uint32_t> utilises;
  for (uint32_t n : liens->GetNumerosArticles()) utilises.insert(liens->Donnees(n)->IdentRPR);
  uint32_t identRPR = 1;
  while (utilises.count(identRPR)) ++identRPR;
  // The links of one call differ only by their resource. The shared IdentRPR is what lets
  // EnleverLeServiceAssocieI find the group again.
  for (uint32_t r : ressources) {
    TypeRelationProgrammeRessource l;
    liens->InitialiserArticle(l);
    l.NumeroProgramme = ANumeroProgramme;
    l.NumeroMatiere = ANumeroMatiere;
    l.NumeroRessource = r;
    l.IdentRPR = identRPR;
    liens->Creer(l);
  }
}

// Removes the links of the programme whatever their IdentRPR, so several associated services go at
// once. EnleverLeServiceAssocieI removes a single group.
void TServiceProgramme::EnleverLeServiceAssocie(uint32_t ANumeroProgramme) {
  ExigerDroitsSiExterieur(AppelExterieur("EnleverLeServiceAssocie"), RessourceDuProgramme(ANumeroProgramme));
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    b->XiProgramme()->VerifierArticleExiste(ANumeroProgramme, false);
    TXiRelationProgrammeRessource* liens = b->XiRelationProgrammeRessource();
    for (uint32_t n : liens->GetRelationsDuProgramme(ANumeroProgramme)) liens->SupprimerArticle(n);
  });
}

void TServiceProgramme::EnleverLeServiceAssocieI(uint32_t AIdentRPR) {
  const bool exterieur = AppelExterieur("EnleverLeServiceAssocieI");
  TXiRelationProgrammeRessource* liens = BaseXiKC()->XiRelationProgrammeRessource();
  // The group is read into a vector of its own before the checks and the deletions, so the loops
  // do not walk a list that is being changed.
  const std::vector<uint32_t> groupe = liens->GetRelationsDeIdentRPR(AIdentRPR);
  // All the links are checked before the first deletion. A refusal on the last one therefore
  // leaves the group whole.
  for (uint32_t n : groupe) ExigerDroitsSiExterieur(exterieur, RessourceDuProgramme(liens->Donnees(n)->NumeroProgramme));
  ExecuterEnTransaction([&] {
    for (uint32_t n : groupe) liens->SupprimerArticle(n);
  });
}

// --- contents

void TServiceProgrammeContenu::DeclarerService() {
  DeclarerServiceMetier<IServiceProgrammeContenu>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiProgrammeContenu* contenus = b->XiProgrammeContenu();
    for (const char* operation : {"Creer", "CreerXNouveaux"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProgramme", b->XiProgramme());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", contenus);
    DefinirSerialisateurNumeroArticle(info, "CreerXNouveaux", "ANumerosCrees.Elements", contenus);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauProgrammeContenu.Elements", contenus);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauProgrammeContenuDupliques.Elements",
                                      contenus);
    for (const char* operation :
         {"ModifierNom", "ModifierDescription", "ModifierNoOrdre", "ModifierNbSeance", "ModifierDelai"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProgrammeContenu", contenus);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauProgrammeContenus.Elements", contenus);
    for (const char* operation : {"AjouterURLs", "EnleverURLs"}) {
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroContenu", contenus);
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauURL.Elements", b->XiURL());
    }
  });
}

void TServiceProgrammeContenu::Creer(uint32_t ANumeroProgramme, const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroitsSiExterieur(AppelExterieur("Creer"), RessourceDuProgramme(ANumeroProgramme));
  TBaseXiKC* b = BaseXiKC();
  TXiProgrammeContenu* contenus = b->XiProgrammeContenu();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    b->XiProgramme()->VerifierArticleExiste(ANumeroProgramme, false);
    // Starting from 0 makes the first content of an empty programme take order 1. Orders 1, 2 and
    // 5 give 6: a gap is not filled, the new content goes after the greatest order.
    int32_t dernier = 0;
    for (uint32_t n : contenus->GetContenusDuProgramme(ANumeroProgramme))
      dernier = std::max(dernier, contenus->Donnees(n)->NoOrdre);
    TypeProgrammeContenu c;
    contenus->InitialiserArticle(c);
    c.NoProgramme = ANumeroProgramme;
    c.Nom = ANom;
    c.Description.clear();
    c.Delai = -1;
    c.NbSeance = 1;
    c.NoOrdre = dernier + 1;
    cree = contenus->Creer(c);
  });
  // Handed over only once the transaction has returned, so a failure leaves the 0 set at the
  // start.
  ANumeroCree = cree;
}

void TServiceProgrammeContenu::CreerXNouveaux(uint32_t ANumeroProgramme, uint32_t ANombre,
                                              TCardinalDynArray& ANumerosCrees) {
  ANumerosCrees.clear();
  ExigerDroitsSiExterieur(AppelExterieur("CreerXNouveaux"), RessourceDuProgramme(ANumeroProgramme));
  // Comes after the rights check, so an outside caller without the right is refused even when
  // asking for no content.
  if (ANombre == 0) return;
  std::vector<uint32_t> crees;
  ExecuterEnTransaction([&] {
    for (uint32_t i = 0; i < ANombre; ++i) {
      uint32_t n = 0;
      // Each call reads the greatest order again and sees the content made just before: in a
      // programme holding orders 1 and 2, three new contents take 3, 4 and 5. An exception here
      // leaves the outer transaction, so none of them stays.
      Creer(ANumeroProgramme, "", n);
      crees.push_back(n);
    }
  });
  std::sort(crees.begin(), crees.end());
  // Filled after the transaction, so the caller's array stays empty on failure. The list is sorted
  // by article number.
  ANumerosCrees = std::move(crees);
}

// The option parameter is unnamed because it is not used: this copy is all or nothing whatever the
// caller asks, unlike the copy of programmes, which goes on after a failure.
Intf<IResultat> TServiceProgrammeContenu::DupliquerTableau(std::span<const uint32_t> ATableauProgrammeContenu,
                                                           TCardinalDynArray& ATableauProgrammeContenuDupliques,
                                                           TypeOptionOperationTableau) {
  ATableauProgrammeContenuDupliques.clear();
  const bool exterieur = AppelExterieur("DupliquerTableau");
  TBaseXiKC* b = BaseXiKC();
  TXiProgrammeContenu* contenus = b->XiProgrammeContenu();
  std::set<uint32_t> copies;
  ExecuterEnTransaction([&] {
    Intf<IServiceDocumentJoint> serviceDocuments;
    for (uint32_t n : ATableauProgrammeContenu) {
      TypeProgrammeContenu c;
      contenus->LireArticleExistant(n, c);
      // Checked inside the transaction for each content, so a refusal on a later one also undoes
      // the copies already made.
      ExigerDroitsSiExterieur(exterieur, RessourceDuProgramme(c.NoProgramme));
      uint32_t copie = 0;
      // Unlike the copy of a programme, the source's order is not carried over, as the source
      // still holds it in the same programme. Copying the contents of orders 1 and 2 out of two
      // gives copies at 3 and 4, following the order of the input array.
      Creer(c.NoProgramme, "", copie);
      ModifierDescription(copie, c.Description);
      ModifierNbSeance(copie, c.NbSeance);
      ModifierDelai(copie, c.Delai);
      const std::vector<uint32_t> urls = b->XiRelationURLProgrammeContenu()->GetURLsProgrammeContenu(n);
      AjouterURLs(copie, urls);
      for (uint32_t document : b->XiRelationDocumentJoint()->GetDocumentsDuContenu(n)) {
        if (!serviceDocuments)
          serviceDocuments = ServiceDeBaseRequis<IServiceDocumentJoint>(b, "IServiceDocumentJoint");
        serviceDocuments->AjouterAuProgrammeContenu(document, copie);
      }
      copies.insert(copie);
    }
  });
  // Each copy has a new number, so the set drops nothing and only sorts. A failure leaves by
  // exception before this line, with the output still empty.
  ATableauProgrammeContenuDupliques.assign(copies.begin(), copies.end());
  return nullptr;
}

// Common path of the setters that change one field. The template can be defined here because its
// callers are all in this source file; a call from another file would not link without moving it
// to the header.
template <class F>
void TServiceProgrammeContenu::ModifierContenu(std::string_view operation, uint32_t contenu, F&& changer) {
  // The name must be that of the public operation that was called, passed by the setter, since
  // AppelExterieur is asked about that operation and not about this helper.
  ExigerDroitsSiExterieur(AppelExterieur(operation), RessourceDuContenu(contenu));
  ExecuterEnTransaction(
      [&] { ModifierArticle(*BaseXiKC()->XiProgrammeContenu(), contenu, false, std::forward<F>(changer)); });
}

void TServiceProgrammeContenu::ModifierNom(uint32_t ANumeroProgrammeContenu, const std::string& ANomProgrammeContenu) {
  ModifierContenu("ModifierNom", ANumeroProgrammeContenu,
                  [&](TypeProgrammeContenu& c) { c.Nom = ANomProgrammeContenu; });
}

void TServiceProgrammeContenu::ModifierDescription(uint32_t ANumeroProgrammeContenu,
                                                   const std::string& ADescriptionProgrammeContenu) {
  ModifierContenu("ModifierDescription", ANumeroProgrammeContenu,
                  [&](TypeProgrammeContenu& c) { c.Description = ADescriptionProgrammeContenu; });
}

void TServiceProgrammeContenu::ModifierNbSeance(uint32_t ANumeroProgrammeContenu, int32_t ANbSeanceProgrammeContenu) {
  ModifierContenu("ModifierNbSeance", ANumeroProgrammeContenu,
                  [&](TypeProgrammeContenu& c) { c.NbSeance = ANbSeanceProgrammeContenu; });
}

void TServiceProgrammeContenu::ModifierDelai(uint32_t ANumeroProgrammeContenu, int32_t ADelaiProgrammeContenu) {
  ModifierContenu("ModifierDelai", ANumeroProgrammeContenu,
                  [&](TypeProgrammeContenu& c) { c.Delai = ADelaiProgrammeContenu; });
}

// Does not go through ModifierContenu because it may have to write two contents, which must change
// in the same transaction.
void TServiceProgrammeContenu::ModifierNoOrdre(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                                               bool AAvecInversion) {
  ExigerDroitsSiExterieur(AppelExterieur("ModifierNoOrdre"), RessourceDuContenu(ANumeroProgrammeContenu));
  TXiProgrammeContenu* contenus = BaseXiKC()->XiProgrammeContenu();
  ExecuterEnTransaction([&] {
    TypeProgrammeContenu c;
    contenus->LireArticleExistant(ANumeroProgrammeContenu, c);
    if (AAvecInversion) {
      // The lookup stays within the content's own programme, as orders are only comparable there.
      const uint32_t autre = contenus->GetContenuParOrdre(c.NoProgramme, ANoOrdreProgrammeContenu);
      // Returns from the lambda before any write. Moving to order 9 in a programme of four
      // contents with inversion changes nothing and raises nothing.
      if (autre == 0) return;
      // The other content takes the old order, still held in c because c is changed only
      // afterwards. With A at 1 and B at 3, moving A to 3 sets B to 1, then A to 3. When the
      // content already holds the wanted order there is nobody to exchange with.
      if (autre != ANumeroProgrammeContenu)
        ModifierArticle(*contenus, autre, false, [&](TypeProgrammeContenu& a) { a.NoOrdre = c.NoOrdre; });
    }
    c.NoOrdre = ANoOrdreProgrammeContenu;
    contenus->Modifier(ANumeroProgrammeContenu, c);
  });
}

// Makes no rights check itself, so its caller must have done it. The order of the steps matters:
// links first, then the article, then the renumbering of those that remain.
void TServiceProgrammeContenu::SupprimerContenu(uint32_t contenu) {
  TBaseXiKC* b = BaseXiKC();
  TXiProgrammeContenu* contenus = b->XiProgrammeContenu();
  ExecuterEnTransaction([&] {
    TypeProgrammeContenu c;
    // Kept as a copy because the programme and the order are needed for the renumbering, after the
    // article has been deleted.
    contenus->LireArticleExistant(contenu, c);
    const std::vector<uint32_t> documents = b->XiRelationDocumentJoint()->GetDocumentsDuContenu(contenu);
    if (!documents.empty()) {
      Intf<IServiceDocumentJoint> service = ServiceDeBaseRequis<IServiceDocumentJoint>(b, "IServiceDocumentJoint");
      for (uint32_t document : documents) service->EnleverAuProgrammeContenu(document, contenu);
    }
    // Has to run before the deletion, since EnleverURLs verifies that the content exists.
    EnleverURLs(contenu, b->XiRelationURLProgrammeContenu()->GetURLsProgrammeContenu(contenu));
    contenus->SupprimerArticle(contenu);
    // Read after the deletion, so the list holds only the remaining contents. Deleting order 2 out
    // of 1, 2, 3, 4 turns 3 into 2 and 4 into 3. Inversion must be off: no content holds the freed
    // order 2, so with it the move from 3 to 2 would return without writing.
    for (uint32_t n : contenus->GetContenusDuProgramme(c.NoProgramme))
      if (const int32_t ordre = contenus->Donnees(n)->NoOrdre; ordre > c.NoOrdre) ModifierNoOrdre(n, ordre - 1, false);
  });
}

Intf<IResultat> TServiceProgrammeContenu::SupprimerTableau(std::span<const uint32_t> ATableauProgrammeContenus,
                                                           TypeOptionOperationTableau AOption) {
  const bool exterieur = AppelExterieur("SupprimerTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiProgrammeContenu(),
                                  ATableauProgrammeContenus, AOption, [&](uint32_t n) {
                                    // The owner is found through the content, so this must come
                                    // before SupprimerContenu removes it. The array holds article
                                    // numbers, not orders, so the renumbering done by one deletion
                                    // does not shift the target of the next.
                                    ExigerDroitsSiExterieur(exterieur, RessourceDuContenu(n));
                                    SupprimerContenu(n);
                                  });
}

Intf<IResultat> TServiceProgrammeContenu::AjouterURLs(uint32_t ANumeroContenu, std::span<const uint32_t> ATableauURL) {
  ExigerDroitsSiExterieur(AppelExterieur("AjouterURLs"), RessourceDuContenu(ANumeroContenu));
  TXiRelationURLProgrammeContenu* liens = BaseXiKC()->XiRelationURLProgrammeContenu();
  ExecuterEnTransaction([&] {
    for (uint32_t url : ATableauURL) {
      // An existing link is passed over rather than refused, so repeating a call with the same
      // array adds nothing.
      if (liens->GetRelation(ANumeroContenu, url) != 0) continue;
      TypeRelationURLProgrammeContenu l;
      liens->InitialiserArticle(l);
      l.NumeroProgrammeContenu = ANumeroContenu;
      l.NumeroURL = url;
      liens->Creer(l);
    }
  });
  return nullptr;
}

Intf<IResultat> TServiceProgrammeContenu::EnleverURLs(uint32_t ANumeroContenu, std::span<const uint32_t> ATableauURL) {
  ExigerDroitsSiExterieur(AppelExterieur("EnleverURLs"), RessourceDuContenu(ANumeroContenu));
  TBaseXiKC* b = BaseXiKC();
  TXiRelationURLProgrammeContenu* liens = b->XiRelationURLProgrammeContenu();
  ExecuterEnTransaction([&] {
    b->XiProgrammeContenu()->VerifierArticleExiste(ANumeroContenu, false);
    // A link that does not exist is skipped without error. What gets deleted is the relation
    // article found for the pair, not the URL itself, which other contents may still use.
    for (uint32_t url : ATableauURL)
      if (const uint32_t lien = liens->GetRelation(ANumeroContenu, url); lien != 0) liens->SupprimerArticle(lien);
  });
  return nullptr;
}

}  // namespace kc
