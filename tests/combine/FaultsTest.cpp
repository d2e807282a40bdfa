// Faults of the machine while saving and between adding and processing: each gives the system's
// message, and no file is left damaged, half written or behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

using test::ErrorOf;

// Everything under a folder: each entry's kind and, for a file, its bytes. Equal snapshots mean
// that no file changed and none was left behind.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Each key is the entry's path relative to the folder, and the map keeps them sorted, so two
    // snapshots compare equal only when the same names exist with the same descriptions; a stray
    // temporary file or a vanished one makes them differ.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Zero-initialised so that, should lstat fail, the mode is 0 and the entry is recorded as
        // "other" rather than read from garbage; lstat describes a link itself instead of what it
        // points to.
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        if (S_ISREG(info.st_mode)) {
            // Size and std::hash stand in for the bytes, which keeps the map small while any
            // rewrite of the content still shows as a changed description.
            const std::string bytes = test::ReadBytes(entry.path().string());
            entries[name] = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                            std::to_string(std::hash<std::string>{}(bytes));
        } else if (S_ISCHR(info.st_mode))
            entries[name] = "device " + std::to_string(info.st_rdev);
        else
            entries[name] = S_ISDIR(info.st_mode) ? "folder" : "other";
    }
    return entries;
}

// Both savers write more than the tiny disk holds.
void SaveCombinedProject(const std::string& path) {
    // 2000 options of 110 characters each come to about 220 000 bytes, over three times the 65 536
    // of the DiskFull disk, so the write must run out of room.
    TCombinedProject project;
    for (int i = 0; i < 2000; ++i)
        project.Options.Append("option_" + std::to_string(i) + ": " + std::string(100, 'o'));
    WriteCombinedProject(project, path);
}

void SaveJob(const std::string& path) {
    // Each row's first cell is 110 characters ("board " + 100 + ".zbd"), so 2000 rows also
    // overflow the 64 KiB disk.
    TJobList job;
    for (int i = 0; i < 2000; ++i)
        job.SetRow(job.AppendRow(),
                   TJobRow{{"board " + std::string(100, 'b') + ".zbd", "90", "2"}});
    SaveGridToFile(job, path);
}

// Name is printed by PrintTo and forms the first half of each test's name.
struct Saver {
    const char* Name;
    void (*Save)(const std::string& path);
};

const Saver Savers[] = {{"CombinedProject", SaveCombinedProject}, {"JobFile", SaveJob}};

void PrintTo(const Saver& saver, std::ostream* out) {
    *out << saver.Name;
}

// A former file placed at the target before the save; a failed save must leave these bytes
// untouched, which the snapshot comparison checks.
const std::string FormerBytes = test::CrLf({"[options]", "former: 1", "[end]"});

// Where a save goes wrong, and what it owns while the save runs.
struct Place {
    // Only one of Dir and Disk is set: InTempDir fills Dir, OnTinyDisk fills Disk; whichever it
    // is, it owns the folder and removes it when the Place is destroyed.
    std::unique_ptr<test::TempDir> Dir;
    std::unique_ptr<test::TinyDisk> Disk;
    std::string Folder;  // compared before and after
    std::string Target;
    // Members are destroyed in reverse order, so the capabilities come back before the folder
    // owner's destructor has to clean up the 0555 folder.
    std::unique_ptr<test::PermissionBitsHold> Hold;  // declared last: released first
};

using Prepare = std::function<std::optional<Place>(std::string& why)>;

// Message is the exact text the save must fail with; Make builds the place or returns nullopt
// after filling `why`, and the test is then skipped.
struct Fault {
    const char* Name;
    const char* Message;
    Prepare Make;
};

// On failure the Place goes out of scope at once, so the TinyDisk is unmounted and its folder
// removed before the skip.
std::optional<Place> OnTinyDisk(std::size_t bytes, std::string& why) {
    Place place;
    place.Disk = std::make_unique<test::TinyDisk>(bytes);
    if (!place.Disk->Mounted()) {
        why = place.Disk->Why();
        return std::nullopt;
    }
    place.Folder = place.Disk->Root();
    place.Target = place.Disk->Path("panel.zbd");
    test::WriteBytes(place.Target, FormerBytes);
    return place;
}

// Nothing is written here; each fault adds what it needs, so NameTooLong starts from an empty
// folder.
Place InTempDir(const std::string& name) {
    Place place;
    place.Dir = std::make_unique<test::TempDir>();
    place.Folder = place.Dir->Root();
    place.Target = place.Dir->Path(name);
    return place;
}

const Fault Faults[] = {
    {"DiskFull", "Disk full", [](std::string& why) { return OnTinyDisk(64 * 1024, why); }},
    {"ReadOnlyFolder", "File access denied",
     [](std::string& why) -> std::optional<Place> {
         // A disk of 1 MiB leaves room for the savers' writes, so the read-only remount alone
         // makes the save fail; the former file is written before that remount.
         auto place = OnTinyDisk(1024 * 1024, why);
         if (!place)
             return std::nullopt;
         if (!place->Disk->MakeReadOnly()) {
             why = place->Disk->Why();
             return std::nullopt;
         }
         return place;
     }},
    {"FolderWithoutWritePermission", "File access denied",
     [](std::string& why) -> std::optional<Place> {
         Place place = InTempDir("panel.zbd");
         test::WriteBytes(place.Target, FormerBytes);
         // Without write permission on the folder no file in it can be created, removed or
         // renamed, so neither a direct write nor a write to a temporary file can succeed.
         chmod(place.Folder.c_str(), 0555);  // the folder's owner restores it on removal
         place.Hold = std::make_unique<test::PermissionBitsHold>();
         // Dropping the capabilities may succeed while the folder is still writable; the
         // Unwritable probe confirms the fault was really made, and in that case Why() may be
         // empty.
         if (!place.Hold->Holding() || !test::Unwritable(place.Folder)) {
             why = "cannot deny this process writing: " + place.Hold->Why();
             return std::nullopt;
         }
         return place;
     }},
    {"PathIsAFolder", "File access denied",
     [](std::string&) -> std::optional<Place> {
         // The target name is a folder holding a file, so the snapshot also proves that the
         // folder's content survives the failed save.
         Place place = InTempDir("panel.zbd");
         fs::create_directory(place.Target);
         test::WriteBytes(place.Target + "/inside.zbd", FormerBytes);
         return place;
     }},
    {"NameTooLong", "Invalid filename",
     [](std::string&) -> std::optional<Place> {
         // A name of 304 bytes exceeds the 255-byte name limit of common Linux file systems, so
         // the open fails on the name itself.
         return InTempDir(std::string(300, 'n') + ".zbd");
     }},
    // A full device such as /dev/full: written into, never replaced by a regular file.
    {"FullDevice", "Disk full",
     [](std::string& why) -> std::optional<Place> {
         Place place = InTempDir("panel.zbd");
         // Making a device node usually needs privilege; when mknod fails the case is skipped
         // rather than failed.
         if (mknod(place.Target.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
             why = "cannot make a device node like /dev/full here (mknod)";
             return std::nullopt;
         }
         return place;
     }},
};

// Without this overload gtest would print the pointer value in failure messages.
void PrintTo(const Fault* fault, std::ostream* out) {
    *out << fault->Name;
}

class SavingFaultTest : public ::testing::TestWithParam<std::tuple<Saver, const Fault*>> {};

TEST_P(SavingFaultTest, GivesTheMessageAndLeavesEveryFileAsItWas) {
    // The snapshot is taken after Make, so the prepared former file or device is part of what must
    // remain.
    const auto& [saver, fault] = GetParam();
    std::string why;
    std::optional<Place> place = fault->Make(why);
    if (!place)
        GTEST_SKIP() << "the machine cannot make this fault: " << why;

    const auto before = Snapshot(place->Folder);
    EXPECT_EQ(ErrorOf([&] { saver.Save(place->Target); }), fault->Message);
    EXPECT_EQ(Snapshot(place->Folder), before);
}

// The pointers refer to a static array, so they stay valid for every instantiated test.
std::vector<const Fault*> AllFaults() {
    std::vector<const Fault*> faults;
    for (const Fault& fault : Faults)
        faults.push_back(&fault);
    return faults;
}

// Every saver meets every fault: 2 × 6 gives 12 tests, named like CombinedProject_DiskFull.
INSTANTIATE_TEST_SUITE_P(Faults, SavingFaultTest,
                         ::testing::Combine(::testing::ValuesIn(Savers),
                                            ::testing::ValuesIn(AllFaults())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param)->Name;
                         });

// A project listed by "Add File(s)" that changes before "Process". The copy before it is merged,
// this one stops the run with the message.
struct Vanishing {
    const char* Name;
    // Damages the file; false with the reason where the machine cannot.
    bool (*Damage)(const std::string& path, std::string& why);
    // The message, from the project's full path.
    std::string (*Message)(const std::string& path);
};

// The expected text joins the project's full path, in quotes, with the system's reason for the
// failed open.
std::string CannotOpen(const std::string& path, const char* reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

const Vanishing VanishingCases[] = {
    {"Deleted", [](const std::string& path, std::string&) { return unlink(path.c_str()) == 0; },
     [](const std::string& path) { return CannotOpen(path, "No such file or directory"); }},
    {"ReplacedByAFolder",
     [](const std::string& path, std::string&) {
         // The name still exists after the damage but now denotes a folder, so opening it for
         // reading fails differently from a missing file.
         return unlink(path.c_str()) == 0 && mkdir(path.c_str(), 0755) == 0;
     },
     [](const std::string& path) { return CannotOpen(path, "Is a directory"); }},
    {"EmptiedToZeroBytes",
     [](const std::string& path, std::string&) { return truncate(path.c_str(), 0) == 0; },
     [](const std::string&) { return std::string("List index out of bounds (1)"); }},
    {"LostItsEnd",
     [](const std::string& path, std::string&) {
         // Rewrites the file as a project cut short, with no [end] line and a corner missing its
         // fields.
         test::WriteBytes(path, test::CrLf({"[options]", "[board]", "  corner: 1 0 0 0 0"}));
         return true;
     },
     [](const std::string&) { return std::string("List index out of bounds (3)"); }},
};

void PrintTo(const Vanishing& vanishing, std::ostream* out) {
    *out << vanishing.Name;
}

class VanishingProjectTest : public ::testing::TestWithParam<Vanishing> {};

// The two listed copies get the A_ and B_ prefixes; finding only A_DIP8 shows the first copy was
// merged and the run stopped before the second.
void ExpectOnlyTheFirstCopyMerged(const TCombinedProject& project) {
    const std::vector<std::string> footprints = project.Footprints.Lines();
    EXPECT_NE(std::find(footprints.begin(), footprints.end(), "name: \"A_DIP8\""),
              footprints.end());
    EXPECT_EQ(std::find(footprints.begin(), footprints.end(), "name: \"B_DIP8\""),
              footprints.end());
}

TEST_P(VanishingProjectTest, StopsTheRunWithTheMessage) {
    test::TempDir dir;
    const std::string kept = dir.Path("kept.zbd");
    const std::string victim = dir.Path("victim.zbd");
    test::WriteBytes(kept, test::CrLf(test::SampleProjectLines()));
    test::WriteBytes(victim, test::CrLf(test::SampleProjectLines()));
    TJobList job;
    // Any notice while adding fails the test, because both files are still sound at that point;
    // the damage comes only afterwards.
    AddProjectFiles(job, {kept, victim}, [](const std::string& notice) { FAIL() << notice; });
    ASSERT_EQ(job.RowCount(), 2u);

    std::string why;
    // Damage happens between adding and processing, which is the situation these cases model.
    ASSERT_TRUE(GetParam().Damage(victim, why)) << why;
    TCombinedProject project;
    EXPECT_EQ(ErrorOf([&] { CombineJob(job, 100, 100, 0, project); }), GetParam().Message(victim));
    ExpectOnlyTheFirstCopyMerged(project);
}

INSTANTIATE_TEST_SUITE_P(Faults, VanishingProjectTest, ::testing::ValuesIn(VanishingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Root reads every file; the capabilities that let it are dropped for these two.
TEST(UnreadableFileTest, StopsTheRunAndTheLoadWithTheMessage) {
    test::TempDir dir;
    const std::string project = dir.Path("locked.zbd");
    const std::string jobFile = dir.Path("locked.zbq");
    test::WriteBytes(project, test::CrLf(test::SampleProjectLines()));
    test::WriteBytes(jobFile, "b.zbd,0,1\r\n");
    TJobList job;
    AddProjectFiles(job, {project}, {});
    // Both files lose every permission bit, but for root this holds only once the
    // PermissionBitsHold below has dropped its capabilities.
    chmod(project.c_str(), 0);
    chmod(jobFile.c_str(), 0);
    test::PermissionBitsHold hold;
    if (!hold.Holding() || !test::Unreadable(project))
        GTEST_SKIP() << "the machine cannot make a file unreadable to this process: " << hold.Why();

    TCombinedProject combined;
    EXPECT_EQ(ErrorOf([&] { CombineJob(job, 100, 100, 0, combined); }),
              CannotOpen(project, "Permission denied"));
    // The failed load must leave the job as it was: one row, holding the project added earlier.
    EXPECT_EQ(ErrorOf([&] { LoadGridFromFile(job, jobFile); }), "File access denied");
    EXPECT_EQ(job.RowCount(), 1u);
    EXPECT_EQ(job.Cell(0, 0), project);
}

TEST(JobFileLoadFaultTest, LeavesTheJobAsItWas) {
    test::TempDir dir;
    // A folder named like a job file, so loading it fails with access denied rather than not
    // found.
    fs::create_directory(dir.Path("folder.zbq"));
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {dir.Path("missing.zbq"), "File not found"},
        {dir.Path("folder.zbq"), "File access denied"},
        {dir.Path("no/such/folder.zbq"), "File not found"},
    };
    for (const auto& fault : cases) {
        TJobList job;
        // A row set before each load; it must still be there afterwards, so a failed load changes
        // nothing.
        job.SetRow(0, TJobRow{{"a.zbd", "90", "2"}});
        // Streaming the path names the failing case in the output, since all cases run in one
        // test.
        EXPECT_EQ(ErrorOf([&] { LoadGridFromFile(job, fault.Path); }), fault.Message) << fault.Path;
        EXPECT_EQ(job.RowCount(), 1u);
        EXPECT_EQ(job.Cell(0, 0), "a.zbd");
    }
}

}  // namespace
}  // namespace zb
