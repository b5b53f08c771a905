/*
 * Turns the text notation into a Piece, and a Piece into the bytes of a MIDI file. Parsing joins
 * lines into statements, collects the defines and raw part bodies, numbers the channels, and only
 * then runs each body through its own BodyParser, which appends notes to the part while a clock in
 * ticks moves forward. Writing makes an on and an off event of each note, sorts them and stores
 * the gaps between them. The first mistake ends parsing with a ScoreError, so a returned Piece has
 * a file name, at least one part and equal part lengths.
 */
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace midic {
namespace {

struct Statement {
    // The line of the head word; mistakes found later in continuation lines are reported under
    // this number too.
    int Line = 0;
    std::string Head;  // first word
    std::string Rest;  // the remainder, continuation lines joined
};

std::string StripComment(const std::string& line) {
    auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// True for an empty string as well, which lets the caller read line[0] once this has returned
// false. The unsigned char parameter matters because isspace is undefined for negative values.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// A line starting in the first column opens a statement and an indented one extends the latest.
// Blank and comment-only lines are skipped before that choice, so they may stand in the middle of
// a body without ending it.
std::vector<Statement> SplitStatements(const std::string& text) {
    std::vector<Statement> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = StripComment(line);
        // getline removes only the newline, so text with Windows line ends still carries the
        // carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Blank(line)) continue;
        if (std::isspace(static_cast<unsigned char>(line[0]))) {
            if (out.empty()) throw ScoreError("line " + std::to_string(number) + ": indented line with no statement");
            out.back().Rest += " " + line;
            continue;
        }
        std::istringstream words(line);
        Statement st;
        st.Line = number;
        words >> st.Head;
        std::getline(words, st.Rest);
        out.push_back(st);
    }
    return out;
}

[[noreturn]] void Fail(int line, const std::string& what) {
    throw ScoreError("line " + std::to_string(line) + ": " + what);
}

// Keys of the General MIDI percussion map. The -1 for other letters is how callers tell a drum
// from a mistake.
int DrumKey(char c) {
    switch (c) {
        case 'k':
            return 36;  // bass drum
        case 's':
            return 38;  // snare
        case 'h':
            return 42;  // closed hi-hat
        case 'o':
            return 46;  // open hi-hat
        case 'c':
            return 49;  // crash
        case 'i':
            return 51;  // ride
        case 't':
            return 50;  // high tom
        case 'm':
            return 47;  // mid tom
        case 'f':
            return 43;  // floor tom
        case 'p':
            return 39;  // clap
        default:
            return -1;
    }
}

// Plays one part's body. Octave, default length, velocity, gate, transposition and the clock live
// in the object and not in Run, so they carry through defines and repeats and stay changed
// afterwards. Part and defines are held by reference and must outlive the parser.
class BodyParser {
public:
    BodyParser(Part& part, const std::map<std::string, std::string>& defines, int line)
        : part_(part), defines_(defines), line_(line) {}

    // Calls itself for defines and for repeated groups, and both count towards the depth limit.
    // Without the limit a define that names itself would recurse until the stack ran out.
    void Run(const std::string& body, int depth = 0) {
        if (depth > 32) Fail(line_, "defines nest too deep (a define that plays itself?)");
        std::size_t i = 0;
        while (i < body.size()) {
            char c = body[i];
            if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
                ++i;
                continue;
            }
            if (std::isupper(static_cast<unsigned char>(c))) {
                std::size_t j = i;
                while (j < body.size() && (std::isalnum(static_cast<unsigned char>(body[j])) || body[j] == '_')) ++j;
                // The name takes in digits and underscores, so A4 is looked up as one define and
                // is not A followed by a length.
                std::string name = body.substr(i, j - i);
                auto it = defines_.find(name);
                if (it == defines_.end()) Fail(line_, "unknown define " + name);
                Run(it->second, depth + 1);
                i = j;
                continue;
            }
            if (c == '(') {
                std::size_t close = MatchingParen(body, i);
                std::string inner = body.substr(i + 1, close - i - 1);
                i = close + 1;
                // A group without a count plays twice, and x0 drops it. Each pass starts from the
                // state the last one left, so (c >)x3 climbs an octave per pass.
                int times = 2;
                if (i < body.size() && body[i] == 'x') {
                    ++i;
                    times = Number(body, i, 2);
                }
                if (times < 0 || times > 256) Fail(line_, "repeat count out of range");
                for (int k = 0; k < times; ++k) Run(inner, depth + 1);
                continue;
            }
            // Has to come before the switch, which would take the k for a kick drum or an
            // unexpected letter.
            if (body.compare(i, 3, "key") == 0) {
                i += 3;
                int sign = 1;
                if (i < body.size() && (body[i] == '+' || body[i] == '-')) sign = body[i++] == '-' ? -1 : 1;
                // Replaces the earlier transposition instead of adding to it: key+2 and later
                // key+3 gives 3, and a bare key returns to 0. Drum notes do not pass through Pitch
                // and are unaffected.
                transpose_ = sign * Number(body, i, 0);
                continue;
            }
            // From here i points past the command letter, and the helpers take it by reference to
            // read and step over whatever follows.
            ++i;
            switch (c) {
                case 'o':
                    // The letter o has two meanings: an open hi-hat in a drum part, the octave
                    // command elsewhere.
                    if (part_.Drums) {
                        Note(DrumKey('o'), body, i);
                    } else {
                        octave_ = Number(body, i, 4);
                    }
                    break;
                case '<':
                    --octave_;
                    break;
                case '>':
                    ++octave_;
                    break;
                case 'l':
                    // The current default is the fallback, so a lone l changes nothing, while l
                    // followed by a dot makes the default half as long again.
                    length_ = Length(body, i, length_);
                    break;
                case 'v':
                    // The lower bound is 1 because MIDI treats a note-on with velocity 0 as a
                    // note-off.
                    velocity_ = std::clamp(Number(body, i, 100), 1, 127);
                    break;
                case 'q':
                    gate_ = std::clamp(Number(body, i, 8), 1, 8);
                    break;
                case '&':
                    // Only remembered here; the next Emit uses it up. A rest in between leaves it
                    // set but moves the clock, so the notes no longer touch and a new one starts.
                    tie_ = true;
                    break;
                case 'r':
                    Advance(Length(body, i, length_));
                    break;
                case '[':
                    Chord(body, i);
                    break;
                default:
                    if (part_.Drums) {
                        int key = DrumKey(c);
                        if (key < 0) Fail(line_, std::string("unknown drum '") + c + "'");
                        Note(key, body, i);
                    } else if (c >= 'a' && c <= 'g') {
                        // Pitch is evaluated before Note runs and moves i past the accidentals, so
                        // Note finds the length digits next.
                        Note(Pitch(c, body, i), body, i);
                    } else {
                        Fail(line_, std::string("unexpected '") + c + "'");
                    }
            }
        }
    }

    int64_t Time() const { return time_; }

private:
    // Counts nesting so that inner groups are stepped over: in ((c)x2 d), the parenthesis at index
    // 0 is matched by the one at index 8.
    static std::size_t MatchingParen(const std::string& s, std::size_t open) {
        int depth = 0;
        for (std::size_t j = open; j < s.size(); ++j) {
            if (s[j] == '(') ++depth;
            if (s[j] == ')' && --depth == 0) return j;
        }
        throw ScoreError("unclosed '('");
    }

    // Without a digit at i it returns the fallback and leaves i alone. Checking the limit after
    // each digit keeps v far from integer overflow however many digits follow.
    int Number(const std::string& s, std::size_t& i, int fallback) const {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return fallback;
        int v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i++] - '0');
            if (v > 100000) Fail(line_, "number too large");
        }
        return v;
    }

    int64_t Length(const std::string& s, std::size_t& i, int64_t fallback) const {
        int64_t len = fallback;
        if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            int n = Number(s, i, 4);
            // A whole note is 1920 ticks and must divide evenly: 8 gives 240 and 12 gives 160,
            // while 7 is refused. Testing for zero first avoids a division by zero.
            if (n <= 0 || (4 * kTicksPerQuarter) % n != 0)
                Fail(line_, "length 1/" + std::to_string(n) + " not allowed");
            len = 4 * kTicksPerQuarter / n;
        }
        // Each dot adds half of what was added before, so 4. is 480 + 240 = 720 and 4.. is 840.
        // Odd halves round down.
        int64_t add = len;
        while (i < s.size() && s[i] == '.') {
            add /= 2;
            len += add;
            ++i;
        }
        return len;
    }

    int Pitch(char letter, const std::string& s, std::size_t& i) const {
        // Indexed from a, though an octave begins at c. In octave 4, c is 5 * 12 + 0 = 60 and a is
        // 69.
        static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        int key = (octave_ + 1) * 12 + kSemitone[letter - 'a'];
        while (i < s.size() && (s[i] == '+' || s[i] == '#' || s[i] == '-')) key += s[i++] == '-' ? -1 : 1;
        return key + transpose_;
    }

    void Chord(const std::string& s, std::size_t& i) {
        // Octave shifts inside the brackets hold only for the chord; the saved value is put back
        // after it.
        int savedOctave = octave_;
        std::vector<int> keys;
        while (i < s.size() && s[i] != ']') {
            char c = s[i++];
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (c == '<') {
                --octave_;
            } else if (c == '>') {
                ++octave_;
            } else if (c >= 'a' && c <= 'g' && !part_.Drums) {
                keys.push_back(Pitch(c, s, i));
            } else if (part_.Drums && DrumKey(c) >= 0) {
                keys.push_back(DrumKey(c));
            } else {
                Fail(line_, std::string("unexpected '") + c + "' in a chord");
            }
        }
        if (i >= s.size()) Fail(line_, "unclosed '['");
        ++i;
        octave_ = savedOctave;
        // One length follows the closing bracket and applies to all keys. An empty chord adds no
        // notes but still moves the clock, like a rest.
        int64_t len = Length(s, i, length_);
        Emit(keys, len);
    }

    void Note(int key, const std::string& s, std::size_t& i) { Emit({key}, Length(s, i, length_)); }

    // The place where notes are added. All keys start at the current time, and the clock moves by
    // the full length whatever the gate is.
    void Emit(const std::vector<int>& keys, int64_t len) {
        if (tie_) {
            tie_ = false;
            bool extended = false;
            // The notes last added, kept as indices because growing the vector could invalidate
            // pointers. A tie lengthens a note only if the key is the same and it ends right now.
            // The list survives a tie, so c4 & c4 & c4 becomes one note of 1440 ticks.
            for (std::size_t idx : last_) {
                auto& n = part_.Notes[idx];
                if (std::find(keys.begin(), keys.end(), n.Key) != keys.end() && n.Start + n.Length == time_) {
                    n.Length += len;
                    extended = true;
                }
            }
            if (extended) {
                Advance(len);
                return;
            }
        }
        last_.clear();
        for (int key : keys) {
            // Checked here, after octave, accidentals and transposition are all in, since a MIDI
            // data byte holds only 7 bits.
            if (key < 0 || key > 127) Fail(line_, "note out of the MIDI range");
            last_.push_back(part_.Notes.size());
            part_.Notes.push_back({time_, len, key, velocity_, gate_});
        }
        Advance(len);
    }

    void Advance(int64_t len) { time_ += len; }

    Part& part_;
    const std::map<std::string, std::string>& defines_;
    int line_;
    int octave_ = 4;
    int64_t length_ = kTicksPerQuarter;
    int velocity_ = 100;
    int gate_ = 7;
    int transpose_ = 0;
    bool tie_ = false;
    int64_t time_ = 0;
    std::vector<std::size_t> last_;
};

// Returns whether the part chose its channel itself.
bool ParsePartOptions(Part& part, const std::string& rest, int line) {
    // Options are applied in the order written, so when drums and channel= both appear, the later
    // one decides the channel.
    bool channelGiven = false;
    std::istringstream in(rest);
    in >> part.Name;
    if (part.Name.empty()) Fail(line, "part needs a name");
    std::string opt;
    while (in >> opt) {
        if (opt == "drums") {
            part.Drums = true;
            part.Channel = 10;
            continue;
        }
        auto eq = opt.find('=');
        if (eq == std::string::npos) Fail(line, "option '" + opt + "' needs a value");
        std::string key = opt.substr(0, eq);
        int value = 0;
        try {
            // stoi throws both for text that is no number and for one too large for an int, and
            // both end in the same message.
            value = std::stoi(opt.substr(eq + 1));
        } catch (...) {
            Fail(line, "option '" + opt + "' needs a number");
        }
        auto check = [&](int lo, int hi) {
            if (value < lo || value > hi) Fail(line, "option '" + opt + "' out of range");
            return value;
        };
        if (key == "program")
            part.Program = check(1, 128);
        else if (key == "channel")
            part.Channel = check(1, 16), channelGiven = true;
        else if (key == "volume")
            part.Volume = check(0, 127);
        else if (key == "pan")
            part.Pan = check(0, 127);
        else if (key == "reverb")
            part.Reverb = check(0, 127);
        else if (key == "chorus")
            part.Chorus = check(0, 127);
        else
            Fail(line, "unknown option '" + key + "'");
    }
    return channelGiven;
}

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t");
    // The test for a string of only blanks is needed because substr would throw when given npos as
    // its start.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// Bodies are kept as raw text until every statement has been read, so a part may use a define
// written further down.
Piece ParsePiece(const std::string& text) {
    Piece piece;
    std::map<std::string, std::string> defines;
    struct PendingPart {
        Part P;
        std::string Body;
        int Line;
        bool ChannelGiven = false;
    };
    std::vector<PendingPart> parts;
    for (const auto& st : SplitStatements(text)) {
        if (st.Head == "title") {
            piece.Title = Trim(st.Rest);
        } else if (st.Head == "file") {
            piece.FileName = Trim(st.Rest);
        } else if (st.Head == "tempo") {
            try {
                piece.Tempo = std::stod(st.Rest);
            } catch (...) {
                Fail(st.Line, "tempo needs a number");
            }
            if (piece.Tempo < 20 || piece.Tempo > 400) Fail(st.Line, "tempo out of range");
        } else if (st.Head == "define") {
            std::istringstream in(st.Rest);
            std::string name;
            in >> name;
            if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0])))
                Fail(st.Line, "a define's name starts with a capital letter");
            std::string body;
            std::getline(in, body);
            // A repeated name replaces the earlier body. The text is expanded only when played, so
            // a define can use others in any order.
            defines[name] = body;
        } else if (st.Head == "part") {
            PendingPart pp;
            pp.Line = st.Line;
            // Options are on the head line up to a ':'; the body follows it and the indented lines.
            auto colon = st.Rest.find(':');
            // With no colon the count is npos, so substr passes the entire rest of the line as
            // options.
            pp.ChannelGiven = ParsePartOptions(pp.P, st.Rest.substr(0, colon), st.Line);
            pp.Body = colon == std::string::npos ? std::string() : st.Rest.substr(colon + 1);
            parts.push_back(std::move(pp));
        } else {
            Fail(st.Line, "unknown statement '" + st.Head + "'");
        }
    }
    if (piece.FileName.empty()) throw ScoreError("the piece names no file");
    if (parts.empty()) throw ScoreError("the piece has no parts");
    // Each melodic part sounds on a channel of its own, in the order written (10 is the drums'), so
    // that its program and controllers are its own; a `channel=` option chooses one by hand.
    int nextChannel = 1;
    for (auto& pp : parts) {
        if (pp.P.Drums || pp.ChannelGiven) continue;
        // The count steps from 9 to 11, which leaves room for 15 automatically numbered parts.
        if (nextChannel == 10) ++nextChannel;
        if (nextChannel > 16) Fail(pp.Line, "more melodic parts than MIDI channels");
        pp.P.Channel = nextChannel++;
    }
    for (auto& pp : parts) {
        BodyParser parser(pp.P, defines, pp.Line);
        parser.Run(pp.Body);
        // Must be read before the part is moved into the piece on the next line.
        pp.P.Length = parser.Time();
        piece.Parts.push_back(std::move(pp.P));
    }
    // The first part sets the length the others are held to; front() is valid because an empty
    // list was refused above.
    piece.Length = piece.Parts.front().Length;
    for (const auto& part : piece.Parts) {
        if (part.Length != piece.Length) {
            std::ostringstream msg;
            msg << "part " << part.Name << " lasts " << part.Length << " ticks but part " << piece.Parts.front().Name
                << " lasts " << piece.Length << " (every part must end together so the piece loops cleanly)";
            throw ScoreError(msg.str());
        }
    }
    return piece;
}

namespace {
// Writes a MIDI variable-length number: 7 bits a byte, highest group first, the top bit set on all
// but the last byte. The loop finds the lowest group first, hence the buffer and the reversed
// output. 480 becomes 0x83 0x60; five bytes are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    while (n) out.push_back(buf[--n]);
}
// MIDI files store numbers with the high byte first, unlike the WAVE writer's order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

struct TimedEvent {
    int64_t Time;
    int Order;  // at one tick: controllers first, then note-offs, then note-ons
    std::vector<uint8_t> Bytes;
};

// Turns events with absolute times into a complete track chunk. Putting note-offs before note-ons
// at one tick lets a key be struck again just as it ends, without the off silencing the new note.
std::vector<uint8_t> Track(std::vector<TimedEvent> events, int64_t end) {
    // The stable sort keeps events with equal time and order as they were pushed, and rising times
    // keep every gap below from being negative.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.Time != b.Time ? a.Time < b.Time : a.Order < b.Order;
    });
    std::vector<uint8_t> data;
    int64_t now = 0;
    for (const auto& e : events) {
        PutVarLen(data, static_cast<uint32_t>(e.Time - now));
        now = e.Time;
        data.insert(data.end(), e.Bytes.begin(), e.Bytes.end());
    }
    // The end marker waits for the end of the piece, so a closing rest still counts in the track's
    // length.
    PutVarLen(data, static_cast<uint32_t>(std::max<int64_t>(0, end - now)));
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
    Put32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}
}  // namespace

std::vector<uint8_t> WriteMidi(const Piece& piece) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    Put32(out, 6);
    Put16(out, 1);
    // One more than the parts, for the tempo track.
    Put16(out, static_cast<uint16_t>(piece.Parts.size() + 1));
    Put16(out, kTicksPerQuarter);

    std::vector<TimedEvent> tempo;
    // Microseconds per quarter note, rounded: 120 gives 500000. The slowest tempo the parser
    // accepts, 20, gives 3000000, which fits the three bytes written below.
    uint32_t usPerQuarter = static_cast<uint32_t>(60000000.0 / piece.Tempo + 0.5);
    tempo.push_back({0,
                     0,
                     {0xFF, 0x51, 0x03, static_cast<uint8_t>(usPerQuarter >> 16),
                      static_cast<uint8_t>(usPerQuarter >> 8), static_cast<uint8_t>(usPerQuarter)}});
    if (!piece.Title.empty()) {
        std::vector<uint8_t> meta{0xFF, 0x03};
        PutVarLen(meta, static_cast<uint32_t>(piece.Title.size()));
        meta.insert(meta.end(), piece.Title.begin(), piece.Title.end());
        tempo.push_back({0, 0, meta});
    }
    // The denominator is stored as a power of two, so 2 means quarters; then come 24 MIDI clocks
    // per click and 8 thirty-second notes per quarter.
    tempo.push_back({0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}});  // 4/4
    auto track0 = Track(tempo, piece.Length);
    out.insert(out.end(), track0.begin(), track0.end());

    for (const auto& part : piece.Parts) {
        // Channels count from 1 in a Part but from 0 in the low four bits of a status byte.
        const uint8_t ch = static_cast<uint8_t>(part.Channel - 1);
        std::vector<TimedEvent> ev;
        std::vector<uint8_t> name{0xFF, 0x03};
        PutVarLen(name, static_cast<uint32_t>(part.Name.size()));
        name.insert(name.end(), part.Name.begin(), part.Name.end());
        ev.push_back({0, 0, name});
        if (!part.Drums)
            ev.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(part.Program - 1)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(part.Volume)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(part.Pan)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(part.Reverb)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 93, static_cast<uint8_t>(part.Chorus)}});
        for (const auto& n : part.Notes) {
            // Multiplying before dividing keeps the precision: 480 ticks at gate 7 sound for 420.
            // The minimum of 1 keeps very short notes audible as events.
            int64_t sounding = std::max<int64_t>(1, n.Length * n.Gate / 8);
            int64_t off = std::min(n.Start + sounding, piece.Length);
            // A note cut down to nothing is left out: its off would sort before its on at the same
            // tick and leave the key sounding.
            if (off <= n.Start) continue;
            ev.push_back(
                {n.Start,
                 2,
                 {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.Key), static_cast<uint8_t>(n.Velocity)}});
            ev.push_back({off, 1, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.Key), 0}});
        }
        auto track = Track(ev, piece.Length);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

}  // namespace midic
