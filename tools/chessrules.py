"""The rules of chess, small and slow, for the tools that make and check the tablebase test
material and referee matches: FEN, legal moves (castling excepted: none of their positions
has the right), check, mate, stalemate, the draws by rule, and SAN read back into moves.

Squares are 0..63, a1 = 0, h8 = 63; pieces are FEN letters, upper case White's.
"""

KNIGHT_STEPS = ((1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2))
KING_STEPS = ((1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1))
ROOK_RAYS = ((1, 0), (0, 1), (-1, 0), (0, -1))
BISHOP_RAYS = ((1, 1), (-1, 1), (-1, -1), (1, -1))
PROMOTIONS = "qrbn"


def square_name(square):
    return "abcdefgh"[square % 8] + str(square // 8 + 1)


def square_of(name):
    return "abcdefgh".index(name[0]) + 8 * (int(name[1]) - 1)


def colour_of(piece):
    return "w" if piece.isupper() else "b"


def opponent(side):
    return "b" if side == "w" else "w"


def _step(square, file_step, rank_step):
    f, r = square % 8 + file_step, square // 8 + rank_step
    return r * 8 + f if 0 <= f < 8 and 0 <= r < 8 else None


def _steps(square, steps):
    for df, dr in steps:
        to = _step(square, df, dr)
        if to is not None:
            yield to


def _ray(square, file_step, rank_step):
    to = _step(square, file_step, rank_step)
    while to is not None:
        yield to
        to = _step(to, file_step, rank_step)


class Move:
    __slots__ = ("frm", "to", "promotion")

    def __init__(self, frm, to, promotion=""):
        self.frm, self.to, self.promotion = frm, to, promotion

    def uci(self):
        return square_name(self.frm) + square_name(self.to) + self.promotion

    def __eq__(self, other):
        return isinstance(other, Move) and self.uci() == other.uci()

    def __hash__(self):
        return hash(self.uci())

    def __repr__(self):
        return self.uci()


class Position:
    """A position; do_move returns a new one."""

    def __init__(self, board, side, ep=None, halfmove=0, fullmove=1):
        self.board = board  # list of 64: piece letter or None
        self.side = side
        self.ep = ep  # square behind a pawn that has just moved two, or None
        self.halfmove = halfmove
        self.fullmove = fullmove

    @staticmethod
    def from_fen(fen):
        fields = fen.split()
        if len(fields) < 4:
            raise ValueError("FEN needs at least four fields: " + fen)
        rows = fields[0].split("/")
        if len(rows) != 8:
            raise ValueError("FEN board needs eight ranks: " + fen)
        board = [None] * 64
        for i, row in enumerate(rows):
            rank, f = 7 - i, 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                elif c in "PNBRQKpnbrqk" and f < 8:
                    board[rank * 8 + f] = c
                    f += 1
                else:
                    raise ValueError("bad FEN board: " + fen)
            if f != 8:
                raise ValueError("FEN rank of other than eight squares: " + fen)
        if fields[1] not in ("w", "b"):
            raise ValueError("bad side to move: " + fen)
        if fields[2] != "-":
            raise ValueError("castling rights are not supported: " + fen)
        ep = None if fields[3] == "-" else square_of(fields[3])
        halfmove = int(fields[4]) if len(fields) > 4 else 0
        fullmove = int(fields[5]) if len(fields) > 5 else 1
        return Position(board, fields[1], ep, halfmove, fullmove)

    def placement(self):
        rows = []
        for rank in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                piece = self.board[rank * 8 + f]
                if piece is None:
                    empty += 1
                    continue
                if empty:
                    row += str(empty)
                    empty = 0
                row += piece
            rows.append(row + (str(empty) if empty else ""))
        return "/".join(rows)

    def fen(self):
        ep = square_name(self.ep) if self.ep is not None else "-"
        return "%s %s - %s %d %d" % (self.placement(), self.side, ep, self.halfmove, self.fullmove)

    def repetition_key(self):
        # Positions repeat when placement, side and the en-passant chance are the same.
        return (self.placement(), self.side, self.ep if self._ep_capturable() else None)

    def king(self, side):
        return self.board.index("K" if side == "w" else "k")

    def attacked(self, square, by):
        """Whether side `by` attacks square."""
        b = self.board
        own = str.isupper if by == "w" else str.islower
        pawn_rank = -1 if by == "w" else 1  # white pawns attack from below
        for df in (-1, 1):
            frm = _step(square, df, pawn_rank)
            if frm is not None and b[frm] == ("P" if by == "w" else "p"):
                return True
        for frm in _steps(square, KNIGHT_STEPS):
            if b[frm] is not None and own(b[frm]) and b[frm].upper() == "N":
                return True
        for frm in _steps(square, KING_STEPS):
            if b[frm] is not None and own(b[frm]) and b[frm].upper() == "K":
                return True
        for rays, sliders in ((ROOK_RAYS, "RQ"), (BISHOP_RAYS, "BQ")):
            for df, dr in rays:
                for frm in _ray(square, df, dr):
                    if b[frm] is not None:
                        if own(b[frm]) and b[frm].upper() in sliders:
                            return True
                        break
        return False

    def in_check(self, side=None):
        side = side or self.side
        return self.attacked(self.king(side), opponent(side))

    def pseudo_moves(self):
        b, side = self.board, self.side
        own = str.isupper if side == "w" else str.islower
        for frm in range(64):
            piece = b[frm]
            if piece is None or not own(piece):
                continue
            kind = piece.upper()
            if kind == "P":
                yield from self._pawn_moves(frm)
                continue
            if kind in "NK":
                targets = _steps(frm, KNIGHT_STEPS if kind == "N" else KING_STEPS)
                for to in targets:
                    if b[to] is None or not own(b[to]):
                        yield Move(frm, to)
                continue
            rays = {"R": ROOK_RAYS, "B": BISHOP_RAYS, "Q": ROOK_RAYS + BISHOP_RAYS}[kind]
            for df, dr in rays:
                for to in _ray(frm, df, dr):
                    if b[to] is None:
                        yield Move(frm, to)
                        continue
                    if not own(b[to]):
                        yield Move(frm, to)
                    break

    def _pawn_moves(self, frm):
        b = self.board
        forward = 1 if self.side == "w" else -1
        start_rank, last_rank = (1, 7) if self.side == "w" else (6, 0)

        def emit(to):
            if to // 8 == last_rank:
                for p in PROMOTIONS:
                    yield Move(frm, to, p)
            else:
                yield Move(frm, to)

        one = _step(frm, 0, forward)
        if one is not None and b[one] is None:
            yield from emit(one)
            two = _step(one, 0, forward)
            if frm // 8 == start_rank and b[two] is None:
                yield Move(frm, two)
        for df in (-1, 1):
            to = _step(frm, df, forward)
            if to is None:
                continue
            if (b[to] is not None and colour_of(b[to]) != self.side) or to == self.ep:
                yield from emit(to)

    def is_capture(self, move):
        return self.board[move.to] is not None or self.is_en_passant(move)

    def is_en_passant(self, move):
        return (move.to == self.ep and self.board[move.frm] is not None
                and self.board[move.frm].upper() == "P" and move.frm % 8 != move.to % 8)

    def is_zeroing(self, move):
        return self.is_capture(move) or self.board[move.frm].upper() == "P"

    def do_move(self, move):
        b = list(self.board)
        piece = b[move.frm]
        ep = None
        if self.is_en_passant(move):
            b[move.to - 8 if self.side == "w" else move.to + 8] = None
        if piece.upper() == "P" and abs(move.to - move.frm) == 16:
            ep = (move.frm + move.to) // 2
        b[move.to] = piece
        b[move.frm] = None
        if move.promotion:
            b[move.to] = move.promotion.upper() if self.side == "w" else move.promotion
        halfmove = 0 if self.is_zeroing(move) else self.halfmove + 1
        fullmove = self.fullmove + (1 if self.side == "b" else 0)
        return Position(b, opponent(self.side), ep, halfmove, fullmove)

    def legal_moves(self):
        side = self.side
        return [m for m in self.pseudo_moves() if not self.do_move(m).in_check(side)]

    def _ep_capturable(self):
        if self.ep is None:
            return False
        return any(self.is_en_passant(m) for m in self.legal_moves())

    def is_checkmate(self):
        return self.in_check() and not self.legal_moves()

    def is_stalemate(self):
        return not self.in_check() and not self.legal_moves()

    def insufficient_material(self):
        """No sequence of legal moves can mate: kings alone, or with one minor piece, or
        with bishops all on squares of one colour."""
        others = [(s, p) for s, p in enumerate(self.board) if p is not None and p.upper() != "K"]
        if any(p.upper() in "PRQ" for _, p in others):
            return False
        if len(others) <= 1:
            return True
        if any(p.upper() == "N" for _, p in others):
            return False
        return len({(s % 8 + s // 8) % 2 for s, _ in others}) == 1

    def material(self):
        """The tablebase name of the material, the stronger side first: KRPvKR."""
        order = "KQRBNP"

        def side_string(upper):
            pieces = [p.upper() for p in self.board if p is not None and p.isupper() == upper]
            return "".join(sorted(pieces, key=order.index))

        white, black = side_string(True), side_string(False)

        def strength(s):
            return (len(s), [len(order) - order.index(c) for c in s])

        return white + "v" + black if strength(white) >= strength(black) else black + "v" + white

    def move_from_san(self, san, moves=None):
        """The one legal move that SAN names; ValueError if none or several."""
        text = san.rstrip("+#!?")
        promotion = ""
        if "=" in text:
            text, promo = text.split("=")
            promotion = promo.lower()
        kind = text[0] if text[0] in "KQRBN" else "P"
        body = text[1:] if kind != "P" else text
        body = body.replace("x", "")
        dest, hint = square_of(body[-2:]), body[:-2]
        found = []
        for m in moves if moves is not None else self.legal_moves():
            if m.to != dest or m.promotion != promotion:
                continue
            if self.board[m.frm].upper() != kind:
                continue
            if any(h in "abcdefgh" and "abcdefgh".index(h) != m.frm % 8 for h in hint):
                continue
            if any(h in "12345678" and int(h) - 1 != m.frm // 8 for h in hint):
                continue
            found.append(m)
        if len(found) != 1:
            raise ValueError("SAN %s names %d legal moves in %s" % (san, len(found), self.fen()))
        return found[0]

    def perft(self, depth):
        if depth == 0:
            return 1
        moves = self.legal_moves()
        if depth == 1:
            return len(moves)
        return sum(self.do_move(m).perft(depth - 1) for m in moves)


def legal_setup(pos):
    """Whether a position could arise in a game, as far as the tools need it: one king each,
    not touching, the side not to move not in check, no pawn on the first or last rank, and
    an en-passant square only behind a pawn that can just have moved two squares."""
    b = pos.board
    if b.count("K") != 1 or b.count("k") != 1:
        return False
    if any(b[s] is not None and b[s].upper() == "P" for s in list(range(8)) + list(range(56, 64))):
        return False
    wk, bk = pos.king("w"), pos.king("b")
    if abs(wk % 8 - bk % 8) <= 1 and abs(wk // 8 - bk // 8) <= 1:
        return False
    if pos.in_check(opponent(pos.side)):
        return False
    if pos.ep is not None:
        forward = -8 if pos.side == "w" else 8  # from the ep square to the pawn that moved
        if pos.ep // 8 != (5 if pos.side == "w" else 2):
            return False
        pawn = "p" if pos.side == "w" else "P"
        if b[pos.ep + forward] != pawn or b[pos.ep] is not None or b[pos.ep - forward] is not None:
            return False
        # Before the push the side to move, then not to move, was not in check.
        before = list(b)
        before[pos.ep + forward], before[pos.ep - forward] = None, pawn
        if Position(before, opponent(pos.side)).in_check(pos.side):
            return False
    return True
