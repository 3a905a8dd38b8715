/*
 * Finds the lines that a piece completes by walking from its square in eight directions and
 * joining opposite directions into four axes. canClearLine() has scan() fill one Half per
 * direction, then combine() flags the halves that clear and gives each axis its count. Only
 * flagged halves add squares to the record. The board is read and never changed, and all working
 * state lives in the call.
 */
#include "game/rules/LinesLineDetection.h"

#include <array>

namespace game {
namespace {

constexpr int kDirections = 8;
// Limits the steps of scan(), so that a half's own array, which has this size, cannot overflow.
constexpr int kMaxRun = BOARD_ROWS - 1;

// The values index kRowStep, kColStep and the halves, so the three orders must agree.
enum Direction { kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft, kUpLeft };

constexpr std::array<int, kDirections> kRowStep = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::array<int, kDirections> kColStep = {0, 1, 1, 1, 0, -1, -1, -1};

struct Axis {
  Direction first;
  Direction second;
};
// Vertical, horizontal, first diagonal, second diagonal: the order of `rowNodes`.
constexpr std::array<Axis, 4> kAxes = {{{kUp, kDown}, {kLeft, kRight}, {kUpLeft, kDownRight}, {kDownLeft, kUpRight}}};
// The order in which flagged halves give their squares.
constexpr std::array<Direction, kDirections> kListingOrder = {kLeft, kRight, kUp, kDown, kUpLeft, kDownLeft, kUpRight, kDownRight};

struct Square {
  int row = 0;
  int col = 0;
  int value = 0;
};

// The run on one side of the origin, nearest square first. runColor stays 0 while the run is empty
// or, from a multi-colour origin, holds only multi-colour pieces. takenOver holds multi-colour
// squares borrowed from the opposite half.
struct Half {
  std::array<Square, kMaxRun> own{};
  int ownCount = 0;
  std::array<Square, kMaxRun> takenOver{};
  int takenCount = 0;
  int runColor = 0;
  bool flagged = false;

  int size() const { return ownCount + takenCount; }
  int leadingMultiColor() const {
    int n = 0;
    while (n < ownCount && own[n].value == SPECIAL_PIECE_MULTI_COLOR) ++n;
    return n;
  }
  void takeOver(const Half& other, int count) {
    for (int i = 0; i < count; ++i) takenOver[takenCount++] = other.own[i];
  }
};

// Empty squares, announced pieces (negative) and special pieces other than multi-colour end a run.
bool endsRun(int v) { return !(v > 0 && (v == SPECIAL_PIECE_MULTI_COLOR || v <= MAX_PIECE_TYPES)); }

void scan(const Board& board, int row, int col, int origin, Direction direction, Half& half) {
  for (int d = 1; d <= kMaxRun; ++d) {
    const int r = row + kRowStep[direction] * d;
    const int c = col + kColStep[direction] * d;
    const int v = isOnBoard(r, c) ? board[r][c].value : -1;
    if (endsRun(v)) return;
    if (v == origin) {
      if (v <= MAX_PIECE_TYPES) half.runColor = origin;
    } else {
      // A multi-colour piece counts as the origin's value; a multi-colour origin takes on the
      // value it meets. Two different normal pieces give 0, which ends the run.
      const int t = v == SPECIAL_PIECE_MULTI_COLOR ? origin : origin == SPECIAL_PIECE_MULTI_COLOR ? v : 0;
      if (t == 0) return;
      if (half.runColor > 0 && t <= MAX_PIECE_TYPES && t != half.runColor) return;
      if (t != SPECIAL_PIECE_MULTI_COLOR) half.runColor = t;
    }
    half.own[half.ownCount++] = {r, c, v};
  }
}

// The axis count, flagging the halves that clear.
int combine(int origin, int needed, Half& a, Half& b) {
  if (a.runColor == b.runColor) {
    const int count = a.size() + b.size();
    if (count > needed) a.flagged = b.flagged = true;
    return count;
  }
  int count = 0;
  if (a.size() > needed) {
    a.flagged = true;
    count = a.size();
  }
  if (b.size() > needed) {
    b.flagged = true;
    count = b.size();
  }
  // A half without a colour fits whatever the other half holds, so both sides count as one line.
  if (a.size() + b.size() > needed && (a.runColor == 0 || b.runColor == 0)) {
    a.flagged = b.flagged = true;
    count = a.size() + b.size();
  }
  // From a multi-colour origin the halves may differ in colour, yet the multi-colour pieces next
  // to the origin can serve either. With needed 3, one such piece in a and three blue ones in b
  // give 1 + 3 = 4, so b clears and takes that piece along.
  if (origin == SPECIAL_PIECE_MULTI_COLOR && a.size() > 0 && b.size() > 0) {
    const int shared = a.leadingMultiColor();
    if (shared > 0 && b.size() + shared > needed) {
      b.flagged = true;
      b.takeOver(a, shared);
      count = b.size();
    }
  }
  if (!b.flagged) {
    const int shared = b.leadingMultiColor();
    if (shared > 0 && a.size() + shared > needed) {
      a.flagged = true;
      a.takeOver(b, shared);
      count = a.size();
    }
  }
  return count;
}

void addOnce(kit::KVNList<LineNode>& nodes, const Square& square) {
  const LineNode node{square.row, square.col};
  // A borrowed square can also be listed by the half that owns it; indexOf() gives 0 for a node
  // not yet in the list.
  if (nodes.indexOf(node) == 0) nodes.add(node);
}

}  // namespace

std::optional<LineRecord> canClearLine(const Board& board, int row, int col, int minPiecesToClear) {
  if (!isOnBoard(row, col)) return std::nullopt;
  const int origin = board[row][col].value;
  if (origin < 1) return std::nullopt;
  // Counts leave out the origin and are compared with >, hence the 2: for a minimum of 5, needed
  // is 3, and 4 pieces besides the origin clear.
  const int needed = minPiecesToClear - 2;

  std::array<Half, kDirections> halves{};
  for (int d = 0; d < kDirections; ++d) scan(board, row, col, origin, static_cast<Direction>(d), halves[d]);

  LineRecord record;
  bool anyFlagged = false;
  for (const Axis& axis : kAxes) {
    Half& a = halves[axis.first];
    Half& b = halves[axis.second];
    const int count = combine(origin, needed, a, b);
    anyFlagged = anyFlagged || a.flagged || b.flagged;
    if (count > needed) record.rowNodes.push_back(count);
  }
  if (!anyFlagged) return std::nullopt;
  record.rowsCount = static_cast<int>(record.rowNodes.size());

  record.nodes.add(LineNode{row, col});
  for (Direction direction : kListingOrder) {
    const Half& half = halves[direction];
    if (!half.flagged) continue;
    for (int i = 0; i < half.takenCount; ++i) addOnce(record.nodes, half.takenOver[i]);
    // From the far end of the run back towards the origin.
    for (int i = half.ownCount - 1; i >= 0; --i) addOnce(record.nodes, half.own[i]);
  }
  return record;
}

}  // namespace game
