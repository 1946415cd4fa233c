#pragma once
// Booking requests and what goes with them: "DEMRESERVATION" (the requests,
// from 7.0.0.0; three readers of older layouts), "DEMRESHISTORIQUECOURS"
// (the course as it was asked for, from 9.0.0.0), "DEMRESERVATIONDESTINATAIRE"
// (the users and groups to deal with a request), "DEMRESERVATIONRESSOURCE"
// (the resources asked for and their state), "DEMRESERVATIONFAMILLE" (the
// sub-families that would do), all three from 7.0.0.0, and
// "RELATIONDEMANDERESERVATIONRELATIONCOURS" and
// "RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE" (from 9.0.0.0).
//
// Stored ordinals are Cardinals (bytes for the resource state and the
// recipient's kind), checked before they are narrowed: a requester's or
// handler's kind outside its two values gives no requester or handler, any
// other value outside its enumeration refuses the article.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/DemandesReservation.h"
#include "model/RelationsDemandesReservation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// --- "DEMRESERVATION"

struct TypeNetDemandeReservation {
  uint32_t Ident = 0;
  uint32_t GenreDemandeur = 0;  // TypeDemandeurDemandeReservation
  uint32_t IdentNumeroDemandeur = 0;
  TypeDomaine DomaineDemande;
  uint32_t Effectif = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPeriodeCalendrier = 0;
  uint32_t EtatLorsDemande = 0;  // TypeEtatLorsDemande
  TDateTime DateDemande;
  uint32_t EtatDemande = 0;  // TypeEtatDemandeReservation
  TDateTime DateReponse;
  uint32_t GenreTraiterPar = 0;  // TypeDemandeurDemandeReservation
  uint32_t IdentTraiteePar = 0;
  uint32_t IdentCours = 0;
  std::string CommentaireDemandeur;
  std::string MotifTransfert;
  uint32_t IdentTransfererPar = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservation, (),
                      (Ident, GenreDemandeur, IdentNumeroDemandeur, DomaineDemande, Effectif, IdentSite,
                       IdentPeriodeCalendrier, EtatLorsDemande, DateDemande, EtatDemande, DateReponse, GenreTraiterPar,
                       IdentTraiteePar, IdentCours, CommentaireDemandeur, MotifTransfert, IdentTransfererPar))

// Files from 11.0.0 and older than 12.0.0: no handler's kind.
struct TypeNetDemandeReservationAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t GenreDemandeur = 0;
  uint32_t IdentNumeroDemandeur = 0;
  TypeDomaine DomaineDemande;
  uint32_t Effectif = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPeriodeCalendrier = 0;
  uint32_t EtatLorsDemande = 0;
  TDateTime DateDemande;
  uint32_t EtatDemande = 0;
  TDateTime DateReponse;
  uint32_t IdentTraiteePar = 0;
  uint32_t IdentCours = 0;
  std::string CommentaireDemandeur;
  std::string MotifTransfert;
  uint32_t IdentTransfererPar = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservationAvant12_0_0, (),
                      (Ident, GenreDemandeur, IdentNumeroDemandeur, DomaineDemande, Effectif, IdentSite,
                       IdentPeriodeCalendrier, EtatLorsDemande, DateDemande, EtatDemande, DateReponse, IdentTraiteePar,
                       IdentCours, CommentaireDemandeur, MotifTransfert, IdentTransfererPar))

// Files from 10.0.0 and older than 11.0.0: the period as a calendar and a
// rank in it, and the request's course history.
struct TypeNetDemandeReservationAvant11_0_0 {
  uint32_t Ident = 0;
  uint32_t GenreDemandeur = 0;
  uint32_t IdentNumeroDemandeur = 0;
  TypeDomaine DomaineDemande;
  uint32_t Effectif = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentCalendrier = 0;
  uint32_t PeriodeCalendrier = 0;  // rank of the period in the calendar, from 0
  uint32_t EtatLorsDemande = 0;
  TDateTime DateDemande;
  uint32_t EtatDemande = 0;
  TDateTime DateReponse;
  uint32_t IdentTraiteePar = 0;
  uint32_t IdentCours = 0;
  std::string CommentaireDemandeur;
  std::string MotifTransfert;
  uint32_t IdentTransfererPar = 0;
  uint32_t IdentHistoriqueCours = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservationAvant11_0_0, (),
                      (Ident, GenreDemandeur, IdentNumeroDemandeur, DomaineDemande, Effectif, IdentSite,
                       IdentCalendrier, PeriodeCalendrier, EtatLorsDemande, DateDemande, EtatDemande, DateReponse,
                       IdentTraiteePar, IdentCours, CommentaireDemandeur, MotifTransfert, IdentTransfererPar,
                       IdentHistoriqueCours))

// Files older than 10.0.0: the duration, typology, subject and course
// relation too, read and dropped (the course history holds them).
struct TypeNetDemandeReservationAvant10_0_0 {
  uint32_t Ident = 0;
  uint32_t DureeDemande = 0;
  uint32_t GenreDemandeur = 0;
  uint32_t IdentNumeroDemandeur = 0;
  TypeDomaine DomaineDemande;
  uint32_t IdentTypologie = 0;
  uint32_t IdentMatiere = 0;
  uint32_t Effectif = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentCalendrier = 0;
  uint32_t PeriodeCalendrier = 0;
  uint32_t EtatLorsDemande = 0;
  TDateTime DateDemande;
  uint32_t EtatDemande = 0;
  TDateTime DateReponse;
  uint32_t IdentTraiteePar = 0;
  uint32_t IdentCours = 0;
  uint32_t IdentRelationCours = 0;
  std::string CommentaireDemandeur;
  std::string MotifTransfert;
  uint32_t IdentTransfererPar = 0;
  uint32_t IdentHistoriqueCours = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservationAvant10_0_0, (),
                      (Ident, DureeDemande, GenreDemandeur, IdentNumeroDemandeur, DomaineDemande, IdentTypologie,
                       IdentMatiere, Effectif, IdentSite, IdentCalendrier, PeriodeCalendrier, EtatLorsDemande,
                       DateDemande, EtatDemande, DateReponse, IdentTraiteePar, IdentCours, IdentRelationCours,
                       CommentaireDemandeur, MotifTransfert, IdentTransfererPar, IdentHistoriqueCours))

// The table of a requester's or handler's kind (the resources or the user
// copies, through the root's association); null for a stored kind outside
// the two values.
TXiClientServeur_* TableDemandeur(const TBaseXi* base, uint32_t genre);

// Gathers, while an older file is read, each request with the ident of its
// course history; once the whole base is read, sets each history's request.
// A history ident that names no history is reported; the request stays.
class TConvertisseurHistoriqueCoursDemandeReservation
    : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  static constexpr const char* kNom = "MAJHistoriqueCoursDemandeReservation";
  explicit TConvertisseurHistoriqueCoursDemandeReservation(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Ajouter(uint32_t demande, uint32_t identHistorique) { FPaires.emplace_back(demande, identHistorique); }
  void Executer(Intf<IResultat>& erreurs) override;

 private:
  TBaseXi* FBaseXiKC;
  std::vector<std::pair<uint32_t, uint32_t>> FPaires;  // request number, history ident
};

// The post-read action of the older readers: hands the request just inserted
// and its history ident (0: none, nothing to do) to the converter above.
class TActionPostLectureMAJHistoriqueCours : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  void Init() override;
  void SetInfos(uint32_t identHistoriqueCours, TConvertisseurHistoriqueCoursDemandeReservation* convertisseur);
  Intf<IResultat> Executer(uint32_t numeroArticle) override;

 private:
  uint32_t FIdentHistoriqueCours = 0;
  TConvertisseurHistoriqueCoursDemandeReservation* FConvertisseur = nullptr;
};

template <class F>
class TNetDemandeReservation_Base : public TNetXiKCType<TypeDemandeReservation, F> {
 public:
  using TNetXiKCType<TypeDemandeReservation, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeDemandeReservation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDemandeReservation& a, F& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetDemandeReservation : public TNetDemandeReservation_Base<TypeNetDemandeReservation> {
  KC_CLASSE(TNetDemandeReservation, TNetXiKC)

 public:
  using TNetDemandeReservation_Base::TNetDemandeReservation_Base;
};
class TNetDemandeReservationAvant12_0_0 : public TNetDemandeReservation_Base<TypeNetDemandeReservationAvant12_0_0> {
  KC_CLASSE(TNetDemandeReservationAvant12_0_0, TNetXiKC)

 public:
  using TNetDemandeReservation_Base::TNetDemandeReservation_Base;
};
class TNetDemandeReservationAvant11_0_0 : public TNetDemandeReservation_Base<TypeNetDemandeReservationAvant11_0_0> {
  KC_CLASSE(TNetDemandeReservationAvant11_0_0, TNetXiKC)

 public:
  using TNetDemandeReservation_Base::TNetDemandeReservation_Base;
};
class TNetDemandeReservationAvant10_0_0 : public TNetDemandeReservation_Base<TypeNetDemandeReservationAvant10_0_0> {
  KC_CLASSE(TNetDemandeReservationAvant10_0_0, TNetXiKC)

 public:
  using TNetDemandeReservation_Base::TNetDemandeReservation_Base;
};

// --- "DEMRESHISTORIQUECOURS"

struct TypeNetDemandeReservationHistoriqueCoursAvant11_0_0 {
  uint32_t Ident = 0;
  int32_t DureeDemande = 0;  // places of the time grid
  uint32_t IdentTypologie = 0;
  uint32_t IdentMatiere = 0;
  int32_t Place = 0;  // -1: none
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservationHistoriqueCoursAvant11_0_0, (),
                      (Ident, DureeDemande, IdentTypologie, IdentMatiere, Place))

struct TypeNetDemandeReservationHistoriqueCours {
  uint32_t Ident = 0;
  uint32_t IdentNumeroDemande = 0;
  int32_t DureeDemande = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentMatiere = 0;
  int32_t Place = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetDemandeReservationHistoriqueCours, (),
                      (Ident, IdentNumeroDemande, DureeDemande, IdentTypologie, IdentMatiere, Place))

// The three references optional. Reading, when the base has a time-grid
// conversion manager, the duration is rescaled to the current grid and a
// place other than -1 converted (-1 when it has none there). The older
// record has no request: the requests' converter sets it.
template <class F>
class TNetDemandeReservationHistoriqueCours_Base
    : public TNetXiKCType<TypeDemandeReservationHistoriqueCours, F> {
 public:
  using TNetXiKCType<TypeDemandeReservationHistoriqueCours, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeDemandeReservationHistoriqueCours& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDemandeReservationHistoriqueCours& a, F& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;

 protected:
  void ConvertirGrilleHoraire(TypeDemandeReservationHistoriqueCours& a);
};

class TNetDemandeReservationHistoriqueCours
    : public TNetDemandeReservationHistoriqueCours_Base<TypeNetDemandeReservationHistoriqueCours> {
  KC_CLASSE(TNetDemandeReservationHistoriqueCours, TNetXiKC)

 public:
  using TNetDemandeReservationHistoriqueCours_Base::TNetDemandeReservationHistoriqueCours_Base;
};
class TNetDemandeReservationHistoriqueCoursAvant11_0_0
    : public TNetDemandeReservationHistoriqueCours_Base<TypeNetDemandeReservationHistoriqueCoursAvant11_0_0> {
  KC_CLASSE(TNetDemandeReservationHistoriqueCoursAvant11_0_0, TNetXiKC)

 public:
  using TNetDemandeReservationHistoriqueCours_Base::TNetDemandeReservationHistoriqueCours_Base;
};

// --- "DEMRESERVATIONDESTINATAIRE"

struct TypeNetRelationDemandeReservationDestinataire {
  uint32_t Ident = 0;
  uint32_t IdentDemandeReservation = 0;
  uint8_t GenreAdministre = 0;  // TypeGenreAdministre, checked when read
  uint32_t IdentAdministre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDemandeReservationDestinataire, (),
                      (Ident, IdentDemandeReservation, GenreAdministre, IdentAdministre))

// The request required; the recipient a user or group copy by its ident.
class TNetRelationDemandeReservationDestinataire
    : public TNetXiKCType<TypeRelationDemandeReservationDestinataire, TypeNetRelationDemandeReservationDestinataire> {
  KC_CLASSE(TNetRelationDemandeReservationDestinataire, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDemandeReservationDestinataire& f,
                                            TypeRelationDemandeReservationDestinataire& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDemandeReservationDestinataire& a,
                                            TypeNetRelationDemandeReservationDestinataire& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// After the whole read of a file older than 10.0.1: a request sent to a
// user and to that user's group keeps only the group.
class TConvertisseurDroitsAccesDemandeAvant10_0_1 : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  static constexpr const char* kNom = "ConvDroitAccesDemandeReservationAvant10_0_1";
  explicit TConvertisseurDroitsAccesDemandeAvant10_0_1(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Executer(Intf<IResultat>& erreurs) override;

 private:
  TBaseXi* FBaseXiKC;
};

// --- "DEMRESERVATIONRESSOURCE"

struct TypeNetRelationDemandeReservationSalleInitiale {
  uint32_t Ident = 0;
  uint32_t IdentDemandeReservation = 0;
  uint32_t IdentRessource = 0;
  TypeDomaine DomaineRessource;  // written empty, ignored when read
  uint8_t EtatRessourceDemande = 0;  // TypeEtatRessourceDemande, checked when read
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDemandeReservationSalleInitiale, (),
                      (Ident, IdentDemandeReservation, IdentRessource, DomaineRessource, EtatRessourceDemande))

class TNetRelationDemandeReservationSalleInitiale
    : public TNetXiKCType<TypeRelationDemandeReservationSalleInitiale, TypeNetRelationDemandeReservationSalleInitiale> {
  KC_CLASSE(TNetRelationDemandeReservationSalleInitiale, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDemandeReservationSalleInitiale& f,
                                            TypeRelationDemandeReservationSalleInitiale& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDemandeReservationSalleInitiale& a,
                                            TypeNetRelationDemandeReservationSalleInitiale& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "DEMRESERVATIONFAMILLE"

struct TypeNetRelationDemandeReservationSousFamille {
  uint32_t Ident = 0;
  uint32_t IdentDemandeReservation = 0;
  uint32_t IdentSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDemandeReservationSousFamille, (), (Ident, IdentDemandeReservation, IdentSousFamille))

class TNetRelationDemandeReservationSousFamille
    : public TNetXiKCType<TypeRelationDemandeReservationSousFamille, TypeNetRelationDemandeReservationSousFamille> {
  KC_CLASSE(TNetRelationDemandeReservationSousFamille, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDemandeReservationSousFamille& f,
                                            TypeRelationDemandeReservationSousFamille& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDemandeReservationSousFamille& a,
                                            TypeNetRelationDemandeReservationSousFamille& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "RELATIONDEMANDERESERVATIONRELATIONCOURS"

struct TypeNetRelationDemandeReservationRelationCours {
  uint32_t Ident = 0;
  uint32_t IdentDemandeReservation = 0;
  uint32_t IdentRelationCours = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDemandeReservationRelationCours, (),
                      (Ident, IdentDemandeReservation, IdentRelationCours))

class TNetRelationDemandeReservationRelationCours
    : public TNetXiKCType<TypeRelationDemandeReservationRelationCours, TypeNetRelationDemandeReservationRelationCours> {
  KC_CLASSE(TNetRelationDemandeReservationRelationCours, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDemandeReservationRelationCours& f,
                                            TypeRelationDemandeReservationRelationCours& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDemandeReservationRelationCours& a,
                                            TypeNetRelationDemandeReservationRelationCours& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE"

struct TypeNetRelationDemandeReservationHistoriqueCoursRessource {
  uint32_t Ident = 0;
  uint32_t IdentDemandeReservationHistoriqueCours = 0;
  uint32_t IdentRessource = 0;
  TypeDomaine DomaineRessource;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDemandeReservationHistoriqueCoursRessource, (),
                      (Ident, IdentDemandeReservationHistoriqueCours, IdentRessource, DomaineRessource))

class TNetRelationDemandeReservationHistoriqueCoursRessource
    : public TNetXiKCType<TypeRelationDemandeReservationHistoriqueCoursRessource,
                          TypeNetRelationDemandeReservationHistoriqueCoursRessource> {
  KC_CLASSE(TNetRelationDemandeReservationHistoriqueCoursRessource, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDemandeReservationHistoriqueCoursRessource& f,
                                            TypeRelationDemandeReservationHistoriqueCoursRessource& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDemandeReservationHistoriqueCoursRessource& a,
                                            TypeNetRelationDemandeReservationHistoriqueCoursRessource& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurDemandeReservation {
  static TDeclarationTable Declaration();
  // Registers the history link's converter for a file older than 11.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurDemandeReservationHistoriqueCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationDemandeReservationDestinataire {
  static TDeclarationTable Declaration();
  // Registers the recipients' converter for a file older than 10.0.1.
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurRelationDemandeReservationSalleInitiale {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationDemandeReservationSousFamille {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationDemandeReservationRelationCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationDemandeReservationHistoriqueCoursRessource {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
