#pragma once
// The LDA machine program: fixed-size little-endian records (header, information block, bar,
// piece, piece information, cut and depth-step records) and the text listing of the same
// records. Lengths are micrometres, bar cut angles hundredths of a degree.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace compiler {

constexpr size_t kLdaHeaderSize = 64, kLdaInfoSize = 128, kLdaBarSizeNew = 560,
                 kLdaBarSizeOld = 400, kLdaPieceSizeNew = 256, kLdaPieceSizeOld = 64,
                 kLdaPieceInfoSize = 256, kLdaCutSize = 320, kLdaDepthStepSize = 480;
constexpr int kLdaToolSlots = 16, kLdaCutVariables = 20, kLdaDepthSteps = 10;

struct LdaHeader {
  char format = 'e';            // 'e' old layout; 'f', 'n', 'o' new layout
  std::string programName;      // file name and extension of the program
  int16_t barCount = 0;
  int16_t build = 2000;
  uint8_t orderedMode = 0xFF;   // of the first LDT loaded; 0xFF none
  bool NewLayout() const { return format != 'e'; }
  int16_t BarRecordSize() const { return NewLayout() ? 560 : 400; }
};

struct LdaInfo {
  std::string dateTime;   // 19 characters
  std::string user;       // 20
  std::string computer;   // 16, zero-terminated
  bool slicing = false;   // 'E' at 63
};

struct LdaBar {
  std::string serie, code, color;
  int32_t minW = 0, maxW = 0, minH = 0, maxH = 0, len = 0;
  int16_t dx = 0, sx = 0;
  std::string drill[kLdaToolSlots];
  int16_t nCuts = 0;
  int16_t rep = 0;
  uint8_t posDrill = 1;
  std::string name;
  int16_t nPieces = 0;
  float alphaPro = 0;
  uint8_t tipoTaglio = 0;
  int32_t altezzaPezzo = 0;
  uint8_t gMirror = 0;
  std::string text213;            // 20 characters at 213
  int32_t values[4] = {};
  std::string extraTexts[3];      // 251, 271, 291 (new layout, machine type 15)
  uint8_t pieceInfoFollows = 0;   // 549 (new layout)
  uint8_t orientation = 0;        // 559 (new layout)
};

struct LdaPiece {
  std::string name, text4, info, texts[3];
  int32_t len = 0;
  int16_t nCuts = 0;
  int32_t ang1Dx = 0, ang1Sx = 0, ang2Dx = 0, ang2Sx = 0;
  int32_t rightCorrection = 0, leftCorrection = 0;
  int32_t further[2] = {};
};

struct LdaDepthStep {
  int32_t depth = 0, zr = 0, za = 0, zf = 0;
  int16_t value16 = 0, value18 = 0;
  int32_t zm = 0;
  int16_t value24 = 0;
};

struct LdaCut {
  int16_t macro = 0;
  std::string lav;          // 13
  std::string nameLav;      // 40
  float alpha = 0;
  int32_t x = 0, y = 0, z = 0;
  int32_t stepCount = 0, step = 0;
  bool hasDepthSteps = false;   // writes 480 at 80 and the block after the record
  uint8_t head = 0, mode = 0;
  int32_t links[6] = {};        // links 1..6 (written 4,5,6 at 84, 1,2,3 at 100)
  int16_t linkCount = 0, linkOption = 0;
  int32_t dis = 0;
  uint8_t svuot = 0;
  std::string drill;        // 10
  int32_t diam = 0;
  float alphaLav = 0;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  int16_t numVar = 0;
  int32_t vars[kLdaCutVariables] = {};
  int32_t group = 0;
  int16_t prior = 0;
  uint8_t cAxis = 0, option = 0, rotAngle = 0, afterSeparation = 0, manualObstruction = 0,
          stop = 0, zeroDisengage = 0;
  int16_t codCut = 0;
  uint8_t perc = 1, sgrossMid = 1, sgrossEnd = 1;
  int32_t maxDrill = 0;
  int32_t vr = 0, va = 0, vf = 0;
  uint8_t sideCode = 0, reference = 0;
  int16_t optionValue1 = 0, optionValue2 = 0;
  float angleC = 0;
  std::string ldtName;      // 40; 40 or more characters end in "..."
  int16_t depthFlag = 0;
  LdaDepthStep steps[kLdaDepthSteps];
};

// A bar cut angle as written: 4491..4509 -> 4500, 13491..13509 -> 13500.
int16_t SnapBarAngle(int value);
// The old layout's combined angle: value x 10000 + correction / 10 when the correction is neither
// 0 nor 90; false when the result does not fit 32 bits.
bool CombineOldAngle(int32_t angle, int32_t correction, int32_t& out);

std::string EncodeHeader(const LdaHeader& h);
std::string EncodeInfo(const LdaInfo& info);
std::string EncodeBar(const LdaBar& bar, bool newLayout);
// The old layout combines the angles with their corrections (CombineOldAngle must hold).
std::string EncodePiece(const LdaPiece& piece, bool newLayout);
std::string EncodePieceInfo(const std::string (&texts)[4]);
// The cut record and, when it has depth steps, its depth-step block after it.
std::string EncodeCut(const LdaCut& cut);
// Sets the machining number of the cut record that starts at `at` of `records`.
void SetEncodedCutNumber(std::string& records, size_t at, int16_t codCut);

// The text listing beside the program ("<name>.TXT").
class LdaListing {
 public:
  LdaListing() = default;
  ~LdaListing();
  LdaListing(const LdaListing&) = delete;
  LdaListing& operator=(const LdaListing&) = delete;
  bool Open(const std::string& hostPath);
  bool IsOpen() const { return file_ != nullptr; }
  // False when a line of the listing could not be written.
  bool Close();
  void Header(const LdaHeader& h);
  void Info(const LdaInfo& info);
  void Bar(int index, const LdaBar& bar, bool newLayout);
  void Piece(int index, const LdaPiece& piece, bool newLayout);
  void Cut(int index, int side, const LdaCut& cut);

 private:
  void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  std::FILE* file_ = nullptr;
  bool ok_ = true;
};

}  // namespace compiler
