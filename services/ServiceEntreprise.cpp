// The services of companies, internship masters, company activities and
// functions within a company.
#include "services/ServiceEntreprise.h"

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Entreprises.h"
#include "model/GenreFamilles.h"
#include "model/GenreIndividu.h"
#include "model/services/Famille_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The deletion of a company or a master, in one transaction: his sent
// letters and SMS released, his family filings removed, then the record
// (which his table may refuse).
template <class S, class X>
Intf<IResultat> SupprimerIndividuEntreprise(S& service, X& table, TypeGenreIndividu individu,
                                            TypeGenreFamilles famille, uint32_t numero) {
  // Shared by both Supprimer operations of companies and masters. S supplies the transaction and
  // the deletion check, X is the table that holds the record, and `individu` and `famille` tell
  // the message and family services what kind of record `numero` belongs to. The two kinds must
  // match the table, since the same bare number can exist in several tables.
  TBaseXiKC* b = service.BaseXiKC();
  // The clean-up and the deletion share one transaction because the table may still refuse at the
  // very end. Outside it, a refused deletion would leave the record in place but already stripped
  // of its letters and filings.
  service.ExecuterEnTransaction([&] {
    LibererMessagesEnvoyes(b, individu, numero);
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(famille, numero, OOT_AnnulerSiErreur);
    // The result of this check is not used, so it can stop the deletion only by raising. It must
    // therefore stay ahead of SupprimerArticle and inside the transaction.
    S::VerifierSuppressionArticle(table, numero);
    table.SupprimerArticle(numero);
  });
  // There is no result object to give back: success is a plain return and failure is an exception.
  // The array deletions rely on this when they ignore what Supprimer returns.
  return nullptr;
}

// The declarations of a service whose operations name numbers in interface
// order: for each operation, each parameter found in `numeros`, in the
// order of the operation's parameters.
struct TNumeroDeclare {
  // The parameter's name exactly as the interface declares it, with ".Elements" added when the
  // parameter is an array of numbers.
  const char* Parametre;
  // The table the numbers point into; a plain pointer, not owned here.
  TXiClientServeur_* Table;
};
void DeclarerNumerosOperations(IInfoServiceInvocable& info, std::initializer_list<TNumeroDeclare> numeros) {
  // Indices 0 to 2 are the methods of IInterface, which come before the service's own, so the
  // first operation looked at is index 3.
  for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
    TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
    for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
      const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
      // Two spellings match. A single number matches by its own name; an array matches through its
      // elements, so the parameter "ATableauEntreprises" finds the entry
      // "ATableauEntreprises.Elements" and the serializer is declared under that longer name. A
      // parameter found in no entry, such as a string, is passed over without error, so a misspelt
      // entry goes unnoticed here.
      for (const TNumeroDeclare& n : numeros)
        if (nom == n.Parametre || nom + ".Elements" == n.Parametre)
          DefinirSerialisateurNumeroArticle(info, methode->FNom, n.Parametre, n.Table);
    }
  }
}

// Adding, renaming and deleting a label of an activity or function list.
template <class R, class X>
uint32_t AjouterNom(X& table, const std::string& nom) {
  R r;
  // The defaults go in first and the label after, so that they cannot overwrite it. The caller
  // names R explicitly, as only X can be deduced from the arguments.
  table.InitialiserArticle(r);
  r.Nom = nom;
  return table.Creer(r);
}

}  // namespace

// --- companies

void TServiceEntreprise::DeclarerService() {
  DeclarerServiceMetier<IServiceEntreprise>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiEntreprise* entreprises = b->XiEntreprise();
    // These names are those of the interface's parameters, not the AValeur used by the setters
    // below. Both array spellings are needed: SupprimerTableau takes ATableauEntreprises and
    // ModifierProprietaireTableau takes ATableauEntreprise. A new operation that reuses one of
    // these names is covered without a change; a new number name needs its own entry.
    DeclarerNumerosOperations(info, {{"ANumeroCree", entreprises},
                                     {"ANumeroEntreprise", entreprises},
                                     {"ATableauEntreprises.Elements", entreprises},
                                     {"ATableauEntreprise.Elements", entreprises},
                                     {"ANumeroVille", b->XiLieu()},
                                     {"ANumeroPays", b->XiPays()},
                                     {"ANumeroProvince", b->XiProvince()},
                                     {"ANumeroActivite", b->XiActiviteEntreprise()},
                                     {"ANumeroProprietaire", b->XiCopieUtilisateur()},
                                     {"ANumeroCiviliteResponsable", b->XiCivilite()},
                                     {"ANumeroFonctionResponsable", b->XiFonctionDansEntreprise()}});
  });
}

// Common path of every company setter: read the whole record, check the referenced number, let
// `champ` change one field in memory, write the whole record back. The fields left alone keep the
// values just read.
template <class F>
void TServiceEntreprise::ModifierChamp(uint32_t ANumeroEntreprise, TXiClientServeur_* table, uint32_t ANumero,
                                       F&& champ) {
  TXiEntreprise* entreprises = BaseXiKC()->XiEntreprise();
  TypeEntreprise e;
  entreprises->LireArticleExistant(ANumeroEntreprise, e);
  // The company has already been read, so when both numbers are wrong it is the missing company
  // that is reported. An exception here comes before the write and leaves the record as it was.
  // For text fields `table` is null and ANumero is not looked at.
  if (table) table->VerifierArticleExiste(ANumero, true);
  champ(e);
  entreprises->Modifier(ANumeroEntreprise, e);
}

void TServiceEntreprise::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  // Cleared first so that the caller finds 0, and not a stale number, if anything below raises.
  ANumeroCree = 0;
  TXiEntreprise* entreprises = BaseXiKC()->XiEntreprise();
  TypeEntreprise e;
  // Must come before the name is set: it prepares the new record, including its owner, and the
  // name then replaces the default.
  entreprises->InitialiserArticle(e);
  e.Nom = ANom;
  ANumeroCree = entreprises->Creer(e);
}

Intf<IResultat> TServiceEntreprise::Supprimer(uint32_t ANumeroEntreprise) {
  // Messages reach a company through its responsible person, hence GI_ResponsableEntreprise, but
  // the number passed is still the company's own.
  return SupprimerIndividuEntreprise(*this, *BaseXiKC()->XiEntreprise(), TypeGenreIndividu::GI_ResponsableEntreprise,
                                     TypeGenreFamilles::GF_Entreprises, ANumeroEntreprise);
}

Intf<IResultat> TServiceEntreprise::SupprimerTableau(std::span<const uint32_t> ATableauEntreprises,
                                                     TypeOptionOperationTableau AOption) {
  // Each number goes through Supprimer, so a company deleted in a batch gets the same releases and
  // checks as one deleted alone. AOption is handed on untouched to ExecuterOperationTableau.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEntreprise(),
                                  ATableauEntreprises, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Writes one setter around ModifierChamp. ModifierVille(12, 7) checks 7 in XiLieu, then stores it
// in Adresse.Ville of company 12; ModifierNom(12, "Atelier") has a null table, so it checks
// nothing and stores the text. The lambda may capture AValeur by reference because ModifierChamp
// runs it before returning.
#define KC_CHAMP_ENTREPRISE(OPERATION, TYPE, CHAMP, TABLE)                                            \
  void TServiceEntreprise::OPERATION(uint32_t ANumeroEntreprise, TYPE AValeur) {                      \
    ModifierChamp(ANumeroEntreprise, TABLE, NumeroVerifie(AValeur), [&](TypeEntreprise& e) { e.CHAMP = AValeur; }); \
  }

namespace {
// This overload and the next let one macro serve both types of value: a number is passed on to be
// checked, while a text yields 0, which goes unused as its table is null. They may follow the
// macro's definition but must precede its first use.
inline uint32_t NumeroVerifie(uint32_t n) { return n; }
inline uint32_t NumeroVerifie(const std::string&) { return 0; }
}  // namespace

// A field that holds a record number must name its table here; with nullptr the number would be
// stored unchecked. The field may be nested, as in Adresse.Ville, since it is pasted after "e.".
KC_CHAMP_ENTREPRISE(ModifierNom, const std::string&, Nom, nullptr)
KC_CHAMP_ENTREPRISE(ModifierAdresse1, const std::string&, Adresse.Adresse1, nullptr)
KC_CHAMP_ENTREPRISE(ModifierAdresse2, const std::string&, Adresse.Adresse2, nullptr)
KC_CHAMP_ENTREPRISE(ModifierAdresse3, const std::string&, Adresse.Adresse3, nullptr)
KC_CHAMP_ENTREPRISE(ModifierAdresse4, const std::string&, Adresse.Adresse4, nullptr)
KC_CHAMP_ENTREPRISE(ModifierCodePostal, const std::string&, Adresse.CodePostal, nullptr)
KC_CHAMP_ENTREPRISE(ModifierVille, uint32_t, Adresse.Ville, BaseXiKC()->XiLieu())
KC_CHAMP_ENTREPRISE(ModifierPays, uint32_t, Adresse.NumeroPays, BaseXiKC()->XiPays())
KC_CHAMP_ENTREPRISE(ModifierProvince, uint32_t, Adresse.NumeroProvince, BaseXiKC()->XiProvince())
KC_CHAMP_ENTREPRISE(ModifierTelephoneFixe, const std::string&, TelephoneFixe, nullptr)
KC_CHAMP_ENTREPRISE(ModifierTelephonePortableIndicatif, const std::string&, TelephonePortable.Indicatif, nullptr)
KC_CHAMP_ENTREPRISE(ModifierTelephonePortableNumero, const std::string&, TelephonePortable.Numero, nullptr)
KC_CHAMP_ENTREPRISE(ModifierFax, const std::string&, Fax, nullptr)
KC_CHAMP_ENTREPRISE(ModifierActivite, uint32_t, NumeroActiviteEntreprise, BaseXiKC()->XiActiviteEntreprise())
KC_CHAMP_ENTREPRISE(ModifierAPE, const std::string&, APE, nullptr)
KC_CHAMP_ENTREPRISE(ModifierProprietaire, uint32_t, Proprietaire, BaseXiKC()->XiCopieUtilisateur())
KC_CHAMP_ENTREPRISE(ModifierCiviliteResponsable, uint32_t, Responsable.NumeroCivilite, BaseXiKC()->XiCivilite())
KC_CHAMP_ENTREPRISE(ModifierNomResponsable, const std::string&, Responsable.Nom, nullptr)
KC_CHAMP_ENTREPRISE(ModifierPrenomsResponsable, const std::string&, Responsable.Prenoms, nullptr)
KC_CHAMP_ENTREPRISE(ModifierFonctionResponsable, uint32_t, Responsable.NumeroFonction,
                    BaseXiKC()->XiFonctionDansEntreprise())
KC_CHAMP_ENTREPRISE(ModifierEmailResponsable, const std::string&, Responsable.Email, nullptr)
KC_CHAMP_ENTREPRISE(ModifierTelephoneFixeResponsable, const std::string&, Responsable.TelephoneFixe, nullptr)
KC_CHAMP_ENTREPRISE(ModifierTelephonePortableIndicatifResponsable, const std::string&,
                    Responsable.TelephonePortable.Indicatif, nullptr)
KC_CHAMP_ENTREPRISE(ModifierTelephonePortableNumeroResponsable, const std::string&,
                    Responsable.TelephonePortable.Numero, nullptr)
KC_CHAMP_ENTREPRISE(ModifierFaxResponsable, const std::string&, Responsable.Fax, nullptr)

#undef KC_CHAMP_ENTREPRISE

Intf<IResultat> TServiceEntreprise::ModifierProprietaireTableau(std::span<const uint32_t> ATableauEntreprise,
                                                                uint32_t ANumeroProprietaire,
                                                                TypeOptionOperationTableau AOption) {
  // The new owner is checked again for each company, inside ModifierProprietaire. An owner that
  // does not exist therefore fails on every company attempted, and 0 is accepted as it is for a
  // single company.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEntreprise(),
                                  ATableauEntreprise, AOption,
                                  [&](uint32_t n) { ModifierProprietaire(n, ANumeroProprietaire); });
}

// --- internship masters

void TServiceMaitreDeStage::DeclarerService() {
  DeclarerServiceMetier<IServiceMaitreDeStage>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiMaitreDeStage* maitres = b->XiMaitreDeStage();
    // ANumeroEntreprise is here a reference to another table, and not the record being changed as
    // it is in the company service; ANumeroCree likewise now points to the masters.
    DeclarerNumerosOperations(info, {{"ANumeroMaitreDeStage", maitres},
                                     {"ATableauMaitresDeStage.Elements", maitres},
                                     {"ATableauMaitreDeStage.Elements", maitres},
                                     {"ANumeroEntreprise", b->XiEntreprise()},
                                     {"ANumeroCree", maitres},
                                     {"ANumeroCivilite", b->XiCivilite()},
                                     {"ANumeroFonction", b->XiFonctionDansEntreprise()},
                                     {"ANumeroProprietaire", b->XiCopieUtilisateur()}});
  });
}

template <class F>
void TServiceMaitreDeStage::ModifierChamp(uint32_t ANumeroMaitreDeStage, TXiClientServeur_* table, uint32_t ANumero,
                                          F&& champ) {
  TXiMaitreDeStage* maitres = BaseXiKC()->XiMaitreDeStage();
  TypeMaitreDeStage m;
  maitres->LireArticleExistant(ANumeroMaitreDeStage, m);
  // 0 passes this check for every field, the company included. A master without a company is
  // stopped later, by his table, when Modifier is called.
  if (table) table->VerifierArticleExiste(ANumero, true);
  champ(m);
  maitres->Modifier(ANumeroMaitreDeStage, m);
}

void TServiceMaitreDeStage::Creer(const std::string& ANom, const std::string& APrenoms, uint32_t ANumeroEntreprise,
                                  uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiMaitreDeStage* maitres = BaseXiKC()->XiMaitreDeStage();
  TypeMaitreDeStage m;
  maitres->InitialiserArticle(m);
  m.Nom = ANom;
  m.Prenoms = APrenoms;
  // The company number is not checked here, unlike in ModifierEntreprise: accepting or refusing it
  // is left to the table's Creer.
  m.NumeroEntreprise = ANumeroEntreprise;
  ANumeroCree = maitres->Creer(m);
}

Intf<IResultat> TServiceMaitreDeStage::Supprimer(uint32_t ANumeroMaitreDeStage) {
  return SupprimerIndividuEntreprise(*this, *BaseXiKC()->XiMaitreDeStage(), TypeGenreIndividu::GI_MaitreDeStage,
                                     TypeGenreFamilles::GF_MaitresDeStage, ANumeroMaitreDeStage);
}

Intf<IResultat> TServiceMaitreDeStage::SupprimerTableau(std::span<const uint32_t> ATableauMaitresDeStage,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMaitreDeStage(),
                                  ATableauMaitresDeStage, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Same pattern as the company macro, with the same NumeroVerifie overloads. ModifierFonction(5, 3)
// checks 3 among the functions, then writes it to NumeroFonction of master 5.
#define KC_CHAMP_MAITRE(OPERATION, TYPE, CHAMP, TABLE)                                                  \
  void TServiceMaitreDeStage::OPERATION(uint32_t ANumeroMaitreDeStage, TYPE AValeur) {                  \
    ModifierChamp(ANumeroMaitreDeStage, TABLE, NumeroVerifie(AValeur), [&](TypeMaitreDeStage& m) { m.CHAMP = AValeur; }); \
  }

KC_CHAMP_MAITRE(ModifierCivilite, uint32_t, NumeroCivilite, BaseXiKC()->XiCivilite())
KC_CHAMP_MAITRE(ModifierNom, const std::string&, Nom, nullptr)
KC_CHAMP_MAITRE(ModifierPrenoms, const std::string&, Prenoms, nullptr)
KC_CHAMP_MAITRE(ModifierEmail, const std::string&, Email, nullptr)
KC_CHAMP_MAITRE(ModifierTelephoneFixe, const std::string&, TelephoneFixe, nullptr)
KC_CHAMP_MAITRE(ModifierTelephonePortableIndicatif, const std::string&, TelephonePortable.Indicatif, nullptr)
KC_CHAMP_MAITRE(ModifierTelephonePortableNumero, const std::string&, TelephonePortable.Numero, nullptr)
KC_CHAMP_MAITRE(ModifierFax, const std::string&, Fax, nullptr)
KC_CHAMP_MAITRE(ModifierEntreprise, uint32_t, NumeroEntreprise, BaseXiKC()->XiEntreprise())
KC_CHAMP_MAITRE(ModifierFonction, uint32_t, NumeroFonction, BaseXiKC()->XiFonctionDansEntreprise())
KC_CHAMP_MAITRE(ModifierProprietaire, uint32_t, Proprietaire, BaseXiKC()->XiCopieUtilisateur())

#undef KC_CHAMP_MAITRE

Intf<IResultat> TServiceMaitreDeStage::ModifierProprietaireTableau(std::span<const uint32_t> ATableauMaitreDeStage,
                                                                   uint32_t ANumeroProprietaire,
                                                                   TypeOptionOperationTableau AOption) {
  // Goes through the single setter, so each master is read, checked and written separately.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMaitreDeStage(),
                                  ATableauMaitreDeStage, AOption,
                                  [&](uint32_t n) { ModifierProprietaire(n, ANumeroProprietaire); });
}

// --- activities and functions

void TServiceActiviteEntreprise::DeclarerService() {
  DeclarerServiceMetier<IServiceActiviteEntreprise>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosOperations(info, {{"ANumeroCree", BaseXiKC()->XiActiviteEntreprise()},
                                     {"ANumeroActiviteEntreprise", BaseXiKC()->XiActiviteEntreprise()}});
  });
}

void TServiceActiviteEntreprise::Ajouter(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // If the table refuses the label, for instance a duplicate, the exception leaves ANumeroCree at
  // the 0 set above.
  ANumeroCree = AjouterNom<TypeActiviteEntreprise>(*BaseXiKC()->XiActiviteEntreprise(), ANom);
}

void TServiceActiviteEntreprise::Modifier(uint32_t ANumeroActiviteEntreprise, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiActiviteEntreprise(), ANumeroActiviteEntreprise, true,
                  [&](TypeActiviteEntreprise& a) { a.Nom = ANom; });
}

void TServiceActiviteEntreprise::Supprimer(uint32_t ANumeroActiviteEntreprise) {
  TXiActiviteEntreprise* activites = BaseXiKC()->XiActiviteEntreprise();
  // The check and the deletion stay in one transaction, the check first: a label still named by a
  // company must raise before SupprimerArticle is reached.
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*activites, ANumeroActiviteEntreprise);
    activites->SupprimerArticle(ANumeroActiviteEntreprise);
  });
}

void TServiceFonctionDansEntreprise::DeclarerService() {
  DeclarerServiceMetier<IServiceFonctionDansEntreprise>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosOperations(info, {{"ANumeroCree", BaseXiKC()->XiFonctionDansEntreprise()},
                                     {"ANumeroFonctionDansEntreprise", BaseXiKC()->XiFonctionDansEntreprise()}});
  });
}

void TServiceFonctionDansEntreprise::Ajouter(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = AjouterNom<TypeFonctionDansEntreprise>(*BaseXiKC()->XiFonctionDansEntreprise(), ANom);
}

void TServiceFonctionDansEntreprise::Modifier(uint32_t ANumeroFonctionDansEntreprise, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiFonctionDansEntreprise(), ANumeroFonctionDansEntreprise, true,
                  [&](TypeFonctionDansEntreprise& f) { f.Nom = ANom; });
}

void TServiceFonctionDansEntreprise::Supprimer(uint32_t ANumeroFonctionDansEntreprise) {
  TXiFonctionDansEntreprise* fonctions = BaseXiKC()->XiFonctionDansEntreprise();
  ExecuterEnTransaction([&] {
    // A function can be named from two places, the responsible person of a company and an
    // internship master; either use is enough to refuse the deletion.
    VerifierSuppressionArticle(*fonctions, ANumeroFonctionDansEntreprise);
    fonctions->SupprimerArticle(ANumeroFonctionDansEntreprise);
  });
}

}  // namespace kc
