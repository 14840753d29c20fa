#pragma once
// Contacts of up to three profiles at a node and their fittings (on the nodes connection that
// dalOpenDatabaseNodes opens), and the glass contacts of a series (main connection).
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

// A placement of one profile of a contact.
typedef struct ContactPlacement {
  int32_t Rot90;
  int32_t HMirror;
  int32_t IMirror;
  double DH;
  double DI;
} ContactPlacement;

// One contact (344 bytes); the integers carry 16-bit values.
typedef struct ContactRecord {
  int32_t NodeType;
  int32_t NodeOrientation;
  char Serie1[30];
  char Codice1[30];
  int32_t ElementType1;
  char Serie2[30];
  char Codice2[30];
  int32_t ElementType2;
  char Serie3[30];
  char Codice3[30];
  int32_t CentralProfilePos;
  int32_t Section1View;
  int32_t Section2View;
  int32_t Section3View;
  int32_t S1Side;
  int32_t S2Side;
  double Gap;
  double WeldingCorrection;
  ContactPlacement RT[3];
  double Angle;
} ContactRecord;

// One fitting of a contact (464 bytes); the integers carry 16-bit values.
typedef struct ContactFittingRecord {
  int32_t IdContatto;
  char Marca[31];
  char Serie[31];
  char Codice[34];
  int32_t Tipo;
  int32_t Opzionale;
  int32_t dim_calc;
  char FormulaL[26];
  char FormulaH[26];
  char FormulaR[28];
  double Corr_ml;
  double Corr_mq_L;
  double Corr_mq_H;
  int32_t AngoloDX;
  int32_t AngoloSX;
  int32_t EreditaColore;
  int32_t Direzione;
  int32_t Dim_rif;
  double Step;
  int32_t Num_max;
  double Lim_inf_range;
  double Lim_sup_range;
  int32_t Riservato;  // read as 0, stored as given
  char DescrEst[101];
  char FormulaR2[31];
  double LimInfRange2;
  double LimSupRange2;
  int32_t DimRif2;
  int32_t Num_base;
  char FormulaDist[28];
  int32_t Dim_rifdist;
} ContactFittingRecord;

// The readers return the contact's ID; empty series and codes of the record select every value.
DAL_EXPORT int32_t dalGetContactFullAll_first(ContactRecord* contact);
DAL_EXPORT int32_t dalGetContactFullAll_next(ContactRecord* contact, int32_t stop);
DAL_EXPORT int32_t dalGetContactOneShot(const ContactRecord* contact);
// Without the nodes connection the writers fail (-1, reported).
DAL_EXPORT int32_t dalInsContact(const ContactRecord* contact);
DAL_EXPORT int32_t dalUpdateContact(const ContactRecord* contact);
DAL_EXPORT int32_t dalDeleteContact(const ContactRecord* contact);

DAL_EXPORT int32_t dalGetContactFittingOneShot_first(int32_t contactId, ContactFittingRecord* fitting);
DAL_EXPORT int32_t dalGetContactFittingOneShot_next(ContactFittingRecord* fitting, int32_t stop);
DAL_EXPORT int32_t dalInsContactFitting(const ContactFittingRecord* fitting);
DAL_EXPORT int32_t dalResetContactFitting(int32_t contactId);

// Glass contacts; the series buffer holds 31 bytes.
DAL_EXPORT int32_t dalGet_contact_glass(const char* series, double thickness, int32_t kind, double* dx, double* dy);
DAL_EXPORT int32_t dalGet_contact_glass_all_first(char* series, double* thickness, double* dx, double* dy);
DAL_EXPORT int32_t dalGet_contact_glass_all_next(char* series, double* thickness, double* dx, double* dy,
                                                 int32_t stop);
DAL_EXPORT int32_t dalGet_contact_glass_first(const char* series, double* thickness, double* dx, double* dy);
DAL_EXPORT int32_t dalGet_contact_glass_next(double* thickness, double* dx, double* dy, int32_t stop);
DAL_EXPORT int32_t dalIns_contact_glass(const char* series, double thickness, double dx, double dy);
DAL_EXPORT int32_t dalUpd_contact_glass(const char* series, double thickness, double dx, double dy);
DAL_EXPORT int32_t dalDel_contact_glass(const char* series, double thickness);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(ContactPlacement) == 32);
static_assert(offsetof(ContactRecord, Serie1) == 8 && offsetof(ContactRecord, ElementType1) == 68);
static_assert(offsetof(ContactRecord, Serie2) == 72 && offsetof(ContactRecord, ElementType2) == 132);
static_assert(offsetof(ContactRecord, Serie3) == 136 && offsetof(ContactRecord, CentralProfilePos) == 196);
static_assert(offsetof(ContactRecord, Section1View) == 200 && offsetof(ContactRecord, S1Side) == 212);
static_assert(offsetof(ContactRecord, Gap) == 224 && offsetof(ContactRecord, RT) == 240);
static_assert(offsetof(ContactRecord, Angle) == 336 && sizeof(ContactRecord) == 344);
static_assert(offsetof(ContactFittingRecord, Codice) == 66 && offsetof(ContactFittingRecord, Tipo) == 100);
static_assert(offsetof(ContactFittingRecord, FormulaL) == 112 && offsetof(ContactFittingRecord, Corr_ml) == 192);
static_assert(offsetof(ContactFittingRecord, AngoloDX) == 216 && offsetof(ContactFittingRecord, Step) == 240);
static_assert(offsetof(ContactFittingRecord, Riservato) == 272 && offsetof(ContactFittingRecord, DescrEst) == 276);
static_assert(offsetof(ContactFittingRecord, FormulaR2) == 377 && offsetof(ContactFittingRecord, LimInfRange2) == 408);
static_assert(offsetof(ContactFittingRecord, Num_base) == 428 && offsetof(ContactFittingRecord, FormulaDist) == 432);
static_assert(offsetof(ContactFittingRecord, Dim_rifdist) == 460 && sizeof(ContactFittingRecord) == 464);
#endif
