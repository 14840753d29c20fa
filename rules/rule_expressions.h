/*
 * Holds one comparison per object: a base class carries the identifiers, sort key and type shared
 * by the kinds, and a derived class carries the operands of its own comparison. The loader fills a
 * derived object from one row and hands it on as a base pointer, so later code works through the
 * virtual methods. An item index of -1 means that no item is named. Operators, functions and
 * variables are plain integer codes, and the loader stores 0 for a code it does not know.
 */
#pragma once
// The expressions of a rule's condition: seven kinds comparing cuts, cut variables and functions
// of them with constants or with other variables. Plain data: built from database rows, copied,
// shown as text, and evaluated by the expression checkers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/guid.h"
#include "rules/data/lists.h"

namespace TornixDB_Rule {

class CRuleTextFormatter;

// Fixed by the concrete class, while the type field holds the number read from the row. Type 11,
// for example, covers both CutVarByConst and CutVarByCutVar, so Kind() is what tells the two
// apart.
enum class ExprKind {
  CutByCut, CutsFunctionByConst, CutsFunctionByCutVar, CutVarByConst, CutVarByCutVar, CutVarsFunctionByConst,
  CutVarsFunctionByCutVar
};

class CRExRuleExpr {
 public:
  CMGuid exprId;
  CMGuid ruleId;
  int32_t order = 0;
  int32_t type = 0;  // 1 cut, 2 cuts function, 11 cut variable, 12 cut variables function
  int32_t mode = 0;  // 1 normal, 2 NOT

  // Objects are deleted through base pointers, as the loader's unique_ptr does, so the destructor
  // has to be virtual for the derived strings to be freed.
  virtual ~CRExRuleExpr() = default;
  virtual ExprKind Kind() const = 0;
  // The item indexes named, once each, in field order, without -1.
  virtual void GetItemIndexes(std::vector<int>& list) const = 0;
  virtual void Clear();
  virtual std::string ParamsToText(const CRuleTextFormatter& formatter, int targetItemCount) const = 0;
  // The new object belongs to the caller. The derived classes copy themselves, so a copy made
  // through a base pointer keeps its kind and operands.
  virtual CRExRuleExpr* Clone() const = 0;
  // Only the indexes 0 and up.
  void GetValidItemIndexes(std::vector<int>& list) const;
  // The common fields.
  void CopyFrom(const CRExRuleExpr& other);

 protected:
  static void AddIndex(std::vector<int>& list, int index);
};

class CRExCutByCutRuleExpr : public CRExRuleExpr {
 public:
  // itemIdx2 is the right side of the comparison and is loaded from the CompItemIdx column, not
  // from ItemIdx2.
  int32_t itemIdx1 = -1, compOp = 0, itemIdx2 = -1;
  ExprKind Kind() const override { return ExprKind::CutByCut; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutByCutRuleExpr(*this); }
};

class CRExCutsFunctionByConstRuleExpr : public CRExRuleExpr {
 public:
  // The two items belong to the function on the left side. The loader picks this class when
  // valueMode is 1 or 2.
  int32_t itemIdx1 = -1, function = 0, itemIdx2 = -1, compOp = 0, valueMode = 0;
  double numValue = 0.0;
  std::string textValue;
  ExprKind Kind() const override { return ExprKind::CutsFunctionByConst; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutsFunctionByConstRuleExpr(*this); }
};

class CRExCutsFunctionByCutVarRuleExpr : public CRExRuleExpr {
 public:
  // The third item and its variable are the right side, loaded from CompItemIdx and CompProperty;
  // the first two items belong to the function.
  int32_t itemIdx1 = -1, function = 0, itemIdx2 = -1, compOp = 0, itemIdx3 = -1, property3 = 0;
  ExprKind Kind() const override { return ExprKind::CutsFunctionByCutVar; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutsFunctionByCutVarRuleExpr(*this); }
};

class CRExCutVarByConstRuleExpr : public CRExRuleExpr {
 public:
  int32_t itemIdx = -1, property = 0, compOp = 0, valueMode = 0;
  double numValue = 0.0;
  std::string textValue;
  ExprKind Kind() const override { return ExprKind::CutVarByConst; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutVarByConstRuleExpr(*this); }
};

class CRExCutVarByCutVarRuleExpr : public CRExRuleExpr {
 public:
  // The second pair is the compared side, so it comes from CompItemIdx and CompProperty although
  // its members are numbered 2.
  int32_t itemIdx1 = -1, property1 = 0, compOp = 0, itemIdx2 = -1, property2 = 0;
  ExprKind Kind() const override { return ExprKind::CutVarByCutVar; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutVarByCutVarRuleExpr(*this); }
};

class CRExCutVarsFunctionByConstRuleExpr : public CRExRuleExpr {
 public:
  int32_t itemIdx1 = -1, property1 = 0, function = 0, itemIdx2 = -1, property2 = 0, compOp = 0, valueMode = 0;
  double numValue = 0.0;
  std::string textValue;
  ExprKind Kind() const override { return ExprKind::CutVarsFunctionByConst; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutVarsFunctionByConstRuleExpr(*this); }
};

class CRExCutVarsFunctionByCutVarRuleExpr : public CRExRuleExpr {
 public:
  int32_t itemIdx1 = -1, property1 = 0, function = 0, itemIdx2 = -1, property2 = 0, compOp = 0, itemIdx3 = -1,
          property3 = 0;
  ExprKind Kind() const override { return ExprKind::CutVarsFunctionByCutVar; }
  void GetItemIndexes(std::vector<int>& list) const override;
  void Clear() override;
  std::string ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const override;
  CRExRuleExpr* Clone() const override { return new CRExCutVarsFunctionByCutVarRuleExpr(*this); }
};

// The list holds base pointers, so copying it has to clone: the same pointers in two lists would
// have two owners.
class CRExRuleExprList : public BVT_Lib::CMPtrList<CRExRuleExpr> {
 public:
  // Clones of the other list's expressions, in order.
  void CopyFrom(const CRExRuleExprList& other);
  void SortByOrder() { SortBy([](const CRExRuleExpr& e) { return e.order; }); }
};

}  // namespace TornixDB_Rule
