/*
 * Checks how faults planned for a simulated meter change its answers, and how a fault's text form
 * is read. The fixture tests queue a fault in the plan of station 1, send frames through the
 * engine and compare the replies' bytes, delays and flags with answers written out by hand. The
 * meter's state is then read back to tell a request that was lost from one whose answer was lost.
 * Time moves only when a test changes monotonicMs, so delays owed from earlier frames are exact.
 * The last tests use FaultPlan and Fault::parse directly, without a meter.
 */
#include "EngineFixture.h"

#include "tools/metersim/Fault.h"

using namespace metersim;

namespace {

class FaultTest : public EngineFixture {
protected:
    void SetUp() override { add(1, Model::QZ6C); }

    // A value or delay of -1 stands for "not given": the fault kind then uses its own default,
    // such as 2500 ms for LateAnswer in the table below.
    Fault fault(FaultKind kind, int value = -1, int delayMs = -1) const
    {
        Fault f(kind);
        f.value = value;
        f.delayMs = delayMs;
        return f;
    }

    // Adds to the plan and replaces nothing, so faults injected one after another queue up.
    // Station 1 must exist, as at() throws otherwise.
    void inject(const Fault& f) { stations.at(1).faults.add(f); }
};

// One fault and the replies it must produce to a single "#RT" request; an empty list means that
// nothing is sent.
struct FaultCase {
    FaultKind kind;
    int value;
    std::vector<std::pair<int, QByteArray>> replies;   // delay, bytes
    int delayMs = -1;
};

TEST_F(FaultTest, Faults_ChangeTheAnswerAsNamed)
{
    // The block check is the XOR of all characters, here 06, so the whole answer is "%01$RT991106"
    // and CR, 13 bytes. The cut and split cases below count from that: chopped(4) loses the CR,
    // both check digits and the last "1", and the split gives pieces of 4, 4 and 5 bytes.
    const QByteArray good = answerOf("%01$RT9911");
    const FaultCase table[] = {
        {FaultKind::Silence, -1, {}},
        {FaultKind::LateAnswer, -1, {{2500, good}}},
        {FaultKind::LateDuplicate, -1, {{0, good}, {1500, good}}},
        {FaultKind::WrongStation, -1, {{0, answerOf("%02$RT9911")}}},
        {FaultKind::WrongStation, 99, {{0, answerOf("%99$RT9911")}}},
        {FaultKind::WrongEcho, -1, {{0, answerOf("%01$RD9911")}}},
        {FaultKind::NoPercent, -1, {{0, "&" + good.mid(1)}}},
        {FaultKind::ErrorAnswer, -1, {{0, answerOf("%01!62")}}},
        {FaultKind::ErrorAnswer, 5, {{0, answerOf("%01!05")}}},
        {FaultKind::CutBeforeCr, -1, {{0, good.chopped(1)}}},
        {FaultKind::CutBeforeCr, 4, {{0, good.chopped(4)}}},
        {FaultKind::GarbageBeforePercent, -1, {{0, "~#?" + good}}},
        {FaultKind::SplitAnswer, -1, {{0, good.left(4)}, {30, good.mid(4, 4)}, {60, good.mid(8)}}},
        {FaultKind::BadBlockCheck, -1, {{0, "%01$RT9911" + QByteArray::number(0x06 ^ 0xFF, 16).toUpper() + "\r"}}},
        {FaultKind::LostAnswer, -1, {}},
        // Where delay is no gap or copy's time, it is the meter's answer time.
        {FaultKind::LateAnswer, -1, {{700, good}}, 700},
        {FaultKind::CutBeforeCr, -1, {{300, good.chopped(1)}}, 300},
        {FaultKind::ErrorAnswer, -1, {{120, answerOf("%01!62")}}, 120},
        {FaultKind::WrongStation, -1, {{450, answerOf("%02$RT9911")}}, 450},
    };
    for (const FaultCase& c : table) {
        // The longest delay in the table is 2500 ms, so a step of 10 s leaves no owed answer that
        // could add to the next case's delay.
        monotonicMs += 10'000;  // each case after the answers of the one before
        inject(fault(c.kind, c.value, c.delayMs));
        const std::vector<Reply> replies = send(withCheck("%01#RT"));
        // Has to stop the test on a mismatch, because the loop below indexes c.replies by the
        // number of replies received.
        ASSERT_EQ(replies.size(), c.replies.size()) << Fault::kindName(c.kind).toStdString();
        for (size_t i = 0; i < replies.size(); ++i) {
            EXPECT_EQ(replies[i].delayMs, c.replies[i].first) << Fault::kindName(c.kind).toStdString();
            EXPECT_EQ(replies[i].bytes, c.replies[i].second) << Fault::kindName(c.kind).toStdString();
        }
        // The clock has not moved, so this answer may itself be held back behind a late one; ask()
        // joins the bytes and ignores delays, which keeps the comparison valid.
        EXPECT_EQ(ask("%01#RT"), good) << "a fault hits one request unless told otherwise";
    }
}

TEST_F(FaultTest, LostRequestsAreNotCarriedOutButLateOnesAre)
{
    // Words travel low byte first: E803 is 1000, and 7B00 is the 123 a fresh meter holds in
    // register 51. Reading 7B00 after the write shows that the write never took effect.
    inject(fault(FaultKind::Silence));
    EXPECT_TRUE(send(withCheck("%01#WDD0005100051E803")).empty());
    EXPECT_EQ(data("%01#RDD0005100051"), "7B00");
    inject(fault(FaultKind::ErrorAnswer));
    EXPECT_EQ(ask("%01#WDD0005100051E803"), answerOf("%01!62"));
    EXPECT_EQ(data("%01#RDD0005100051"), "7B00");
    // The write is carried out when the frame is handled, not when its answer is due, so the read
    // below sees 1000 although the clock still stands before the 4000 ms have passed.
    inject(fault(FaultKind::LateAnswer, -1, 4000));
    const std::vector<Reply> late = send(withCheck("%01#WDD0005100051E803"));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].delayMs, 4000);
    EXPECT_EQ(data("%01#RDD0005100051"), "E803");
}

// A meter late with one answer carries the frames after it out in turn: their
// answers wait for the late one and come in the order the frames came.
TEST_F(FaultTest, LateAnswer_HoldsBackTheAnswersAfterIt)
{
    // The late answer falls due at 1000 + 2500 = 3500. A frame at 2000 therefore waits 1500 ms,
    // and one at 3600 finds nothing owed.
    inject(fault(FaultKind::LateAnswer, -1, 2500));
    monotonicMs = 1000;
    ASSERT_EQ(send(withCheck("%01#RT")).at(0).delayMs, 2500);
    monotonicMs = 2000;
    const Reply held = send(withCheck("%01#RT")).at(0);
    EXPECT_EQ(held.delayMs, 1500) << "answered with the late one, after it";
    EXPECT_TRUE(held.afterOwed) << "and never before it on the link, however the clocks round";
    monotonicMs = 3600;
    EXPECT_EQ(send(withCheck("%01#RT")).at(0).delayMs, 0) << "the late answer is out: at once again";
}

// A meter that takes its time over one frame, whatever became of its answer
// (late, cut or lost on the way back), answers the frames after it no sooner.
TEST_F(FaultTest, AnswerTimes_HoldBackTheAnswersAfterThem)
{
    for (const FaultKind kind : {FaultKind::LateAnswer, FaultKind::CutBeforeCr, FaultKind::LostAnswer}) {
        monotonicMs += 10'000;
        inject(fault(kind, -1, 800));
        // The replies are ignored because LostAnswer gives none; only the 800 ms the meter stays
        // busy matter. A frame 200 ms later has 600 ms left to wait.
        send(withCheck("%01#RT"));
        monotonicMs += 200;
        const Reply next = send(withCheck("%01#RT")).at(0);
        EXPECT_EQ(next.delayMs, 600) << Fault::kindName(kind).toStdString();
        EXPECT_TRUE(next.afterOwed) << Fault::kindName(kind).toStdString();
    }
}

TEST_F(FaultTest, LostAnswer_IsCarriedOutButNeverArrives)
{
    // The empty reply looks just like Silence; only the read afterwards tells the two apart, as
    // here the write was stored.
    inject(fault(FaultKind::LostAnswer));
    EXPECT_TRUE(send(withCheck("%01#WDD0005100051E803")).empty());
    EXPECT_EQ(data("%01#RDD0005100051"), "E803");
}

// Chances, delay ranges and noise come from the plan's seed: a run meets the
// same faults at the same requests each time, and another seed other ones.
TEST(FaultPlanDraws, ChancesRangesAndNoiseFollowTheSeed)
{
    constexpr int kRequests = 10'000;
    const auto run = [](uint64_t seed) {
        FaultPlan plan(seed);
        // The order matters: silence is tried first, and the late fault, which has no chance set,
        // takes every request that silence passes over. So take() finds a fault each time and hit
        // can be used unchecked.
        plan.add(*Fault::parse(u"silence:chance=2.5:forever", nullptr));
        plan.add(*Fault::parse(u"late:delay=300-1500:forever", nullptr));
        std::vector<int> outcomes;   // -1: lost, else the delay drawn
        for (int i = 0; i < kRequests; ++i) {
            const std::optional<Fault> hit = plan.take("RD");
            outcomes.push_back(hit->kind == FaultKind::Silence ? -1 : hit->delayMs);
        }
        return outcomes;
    };
    const std::vector<int> first = run(3);
    EXPECT_EQ(run(3), first);
    EXPECT_NE(run(4), first);
    // 2.5 % of 10,000 requests is about 250 losses; the bounds of 200 and 300 leave room for
    // scatter, and the fixed seed makes the count the same in each run.
    const auto lost = std::count(first.begin(), first.end(), -1);
    EXPECT_GT(lost, kRequests * 2 / 100);
    EXPECT_LT(lost, kRequests * 3 / 100);
    // Both start at the opposite end of the range, so that any draw inside it moves them. Lost
    // requests are skipped below, since their -1 would become the minimum.
    int least = 1500;
    int most = 300;
    for (const int delay : first) {
        if (delay < 0)
            continue;
        least = std::min(least, delay);
        most = std::max(most, delay);
    }
    // Some 9,750 delays spread over 1200 ms should put about 400 within 50 ms of either end, so a
    // draw that misses part of the range shows up here.
    EXPECT_GE(least, 300);
    EXPECT_LT(least, 350);
    EXPECT_LE(most, 1500);
    EXPECT_GT(most, 1450);

    FaultPlan noisy(3);
    noisy.add(*Fault::parse(u"noise:value=12:forever", nullptr));
    const QByteArray noise = *noisy.take("MG")->text;
    EXPECT_EQ(noise.size(), 12);
    EXPECT_NE(*noisy.take("MG")->text, noise) << "each answer its own noise";
}

TEST_F(FaultTest, Noise_FollowsTheWholeAnswer)
{
    Fault noise(FaultKind::Noise);
    noise.value = 5;
    inject(noise);
    const QByteArray good = answerOf("%01$RT9911");
    const QByteArray noisy = ask("%01#RT");
    // Size and prefix together place the five extra bytes after the CR without fixing what they
    // are.
    EXPECT_EQ(noisy.size(), good.size() + 5);
    EXPECT_TRUE(noisy.startsWith(good));
}

// A converter that queues frames answers each the converter's time after
// the answer before it, in the order the frames came; one that has caught up
// answers the converter's time after the frame.
TEST_F(FaultTest, QueueingConverter_AnswersInOrderEachAfterTheOneBefore)
{
    Fault queue = fault(FaultKind::QueueFrames, -1, 2000);
    queue.count = kForever;
    inject(queue);
    // Arrival and expected delay. Each answer is due 2000 ms after the later of its arrival and
    // the previous answer: 3000, 5000 and 7000 for the first three, hence delays of 2000, 3500 and
    // 5000. By 9000 the queue is empty and the delay is 2000 again.
    const std::pair<qint64, int> frames[] = {{1000, 2000}, {1500, 3500}, {2000, 5000}, {9000, 2000}};
    for (const auto& [arrivalMs, delayMs] : frames) {
        monotonicMs = arrivalMs;
        const std::vector<Reply> replies = send(withCheck("%01#RT"));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].delayMs, delayMs) << "frame at " << arrivalMs;
        EXPECT_EQ(replies[0].bytes, answerOf("%01$RT9911"));
    }
}

TEST_F(FaultTest, MonitorFaults_TouchTheSetAndItsLength)
{
    ask("%01#MDD00050D00051");
    Fault wrongN = fault(FaultKind::WrongN);
    wrongN.count = kForever;
    inject(wrongN);
    EXPECT_EQ(ask("%01#RT"), answerOf("%01$RT9911")) << "only \"#MG\" answers have an N";
    // N is the four hexadecimal digits after the first 0. It claims 0014, which is 20 characters,
    // while the two registers give only 8; the block check still matches the altered text.
    EXPECT_EQ(ask("%01#MG"), answerOf("%01$MG00014F5007B00"));
    EXPECT_EQ(ask("%01#MG"), answerOf("%01$MG00014F5007B00"));
    // A forever fault stays in the plan, so it must go before the next one is tested.
    stations.at(1).faults.clear();

    inject(fault(FaultKind::ForgetMonitorSet));
    EXPECT_EQ(ask("%01#MG"), answerOf("%01$MG00000"));
    // The set itself is gone from the meter, so later reads stay empty too until registers are set
    // again.
    EXPECT_TRUE(stations.at(1).image.monitorSet().empty());

    inject(fault(FaultKind::CloseLink));
    const std::vector<Reply> closing = send(withCheck("%01#MG"));
    ASSERT_EQ(closing.size(), 1u);
    // The engine only marks the reply; closing is left to whoever owns the link.
    EXPECT_TRUE(closing[0].closeLink);
}

TEST_F(FaultTest, FaultPlan_CountsSkipsAndFiltersByCommand)
{
    // Only "MG" requests count towards skip and count: the first passes, the next two get no
    // answer and the fourth is normal again. The "RT" in between neither meets the fault nor uses
    // it up.
    Fault f(FaultKind::Silence);
    f.skip = 1;
    f.count = 2;
    f.command = "MG";
    inject(f);
    const QByteArray mg = answerOf("%01$MG00000");
    EXPECT_EQ(ask("%01#RT"), answerOf("%01$RT9911"));
    EXPECT_EQ(ask("%01#MG"), mg);              // skipped
    EXPECT_EQ(ask("%01#MG"), QByteArray());
    EXPECT_EQ(ask("%01#RT"), answerOf("%01$RT9911"));
    EXPECT_EQ(ask("%01#MG"), QByteArray());
    EXPECT_EQ(ask("%01#MG"), mg);              // used up
    EXPECT_TRUE(stations.at(1).faults.isEmpty());

    // Earlier faults go first; a forever fault lasts until cleared.
    Fault persistent = fault(FaultKind::ErrorAnswer, 42);
    persistent.count = kForever;
    inject(fault(FaultKind::Silence));
    inject(persistent);
    EXPECT_EQ(ask("%01#RT"), QByteArray());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ask("%01#RT"), answerOf("%01!42"));
    stations.at(1).faults.clear();
    EXPECT_EQ(ask("%01#RT"), answerOf("%01$RT9911"));
}

// One text form and the fields it must give. In rows with valid set to false the remaining fields
// are fillers that are not compared.
struct ParseCase {
    const char* spec;
    bool valid;
    FaultKind kind;
    int count;
    const char* command;
    int delayMs;
    int value;
    int delayMaxMs = -1;
    double chance = 100;
};

TEST(FaultParse, Fault_ParsesTheCommandLineForm)
{
    // Both "code" and "value" fill value, commands come out in upper case, and a delay range is
    // split into delayMs and delayMaxMs. Refused are unknown names and keys, a count of 0,
    // reversed, negative or open ranges, and chances of 0 or above 100.
    const ParseCase table[] = {
        {"silence", true, FaultKind::Silence, 1, "", -1, -1},
        {"late:delay=3000:count=2", true, FaultKind::LateAnswer, 2, "", 3000, -1},
        {"error:code=62:cmd=mg", true, FaultKind::ErrorAnswer, 1, "MG", -1, 62},
        {"wrong-n:value=20:forever", true, FaultKind::WrongN, kForever, "", -1, 20},
        {"split:value=4:delay=20:count=forever", true, FaultKind::SplitAnswer, kForever, "", 20, 4},
        {"close-link", true, FaultKind::CloseLink, 1, "", -1, -1},
        {"bogus", false, FaultKind::Silence, 0, "", 0, 0},
        {"late:delay=soon", false, FaultKind::Silence, 0, "", 0, 0},
        {"late:count=0", false, FaultKind::Silence, 0, "", 0, 0},
        {"late:colour=red", false, FaultKind::Silence, 0, "", 0, 0},
        {"silence:chance=2.5:forever", true, FaultKind::Silence, kForever, "", -1, -1, -1, 2.5},
        {"late:delay=300-1500:forever", true, FaultKind::LateAnswer, kForever, "", 300, -1, 1500},
        {"lost-answer:chance=1:delay=50-500:cmd=rd", true, FaultKind::LostAnswer, 1, "RD", 50, -1, 500, 1},
        {"noise:value=12:forever", true, FaultKind::Noise, kForever, "", -1, 12},
        {"late:delay=500-300", false, FaultKind::Silence, 0, "", 0, 0},
        {"late:delay=-5", false, FaultKind::Silence, 0, "", 0, 0},
        {"late:delay=5-", false, FaultKind::Silence, 0, "", 0, 0},
        {"silence:chance=0", false, FaultKind::Silence, 0, "", 0, 0},
        {"silence:chance=101", false, FaultKind::Silence, 0, "", 0, 0},
        {"silence:chance=often", false, FaultKind::Silence, 0, "", 0, 0},
    };
    for (const ParseCase& c : table) {
        QString error;
        const std::optional<Fault> f = Fault::parse(QString::fromLatin1(c.spec), &error);
        ASSERT_EQ(f.has_value(), c.valid) << c.spec;
        // A refusal must come with a message, and the checks below would otherwise read an empty
        // optional.
        if (!f) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(f->kind, c.kind) << c.spec;
        EXPECT_EQ(f->count, c.count) << c.spec;
        EXPECT_EQ(f->command, QByteArray(c.command)) << c.spec;
        EXPECT_EQ(f->delayMs, c.delayMs) << c.spec;
        EXPECT_EQ(f->value, c.value) << c.spec;
        EXPECT_EQ(f->delayMaxMs, c.delayMaxMs) << c.spec;
        EXPECT_DOUBLE_EQ(f->chancePercent, c.chance) << c.spec;
    }
    // An empty text is not the same as no text: the optional must be set and hold an empty string.
    const std::optional<Fault> dropped = Fault::parse(u"no-percent:text=", nullptr);
    ASSERT_TRUE(dropped && dropped->text);
    EXPECT_TRUE(dropped->text->isEmpty());
}

} // namespace
