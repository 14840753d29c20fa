#pragma once
// The solid's section against the profile drawings of its identification candidates: which
// candidate fits without turning the piece, and the section of a drawing turned as the piece is.
#include <gp_Trsf.hxx>

#include <string>

#include "sections/section_identification.h"

namespace sections {

class CProfileSectionBuilder;
struct IdentCandidate;

// Each row of the rotation of unit length and each diagonal element 1, at 3 decimals.
bool IsIdentityRotation(const gp_Trsf& t);
// The profile DXF of a candidate in the library `dxfFolder`.
std::string CandidateDxfPath(const std::string& dxfFolder, const IdentCandidate& candidate);

// The alignment of candidate `candidate` (-1: the builder's section shape) against `reference`
// (-1: the builder's own section). 1 with the candidate's DXF path in `path`.
int ComputeCandidateAlignment(std::string& path, int reference, CProfileSectionBuilder& builder,
                              PieceAlignmentData& out, int candidate, int alternative,
                              const std::string& dxfFolder);
// The first candidate that fits without turning, with its own alignment in `out`; -1 when none.
int FindAlignedCandidate(std::string& path, CProfileSectionBuilder& builder, PieceAlignmentData* out,
                         const std::string& dxfFolder);
// The drawing turned as `pieceTrsf` turns the piece about its bar axis, identified and aligned;
// 1 when it became the builder's section. The turned drawing is a scratch file of this process.
int MatchSectionWithDxf(const gp_Trsf& pieceTrsf, std::string& text, CProfileSectionBuilder& builder,
                        const std::string& dxfPath, PieceAlignmentData& out, const std::string& dxfFolder);

}  // namespace sections
