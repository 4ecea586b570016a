#pragma once
// Reads a desk's user data into memory, as a backup receives it but into no file: what a check
// of the desk compares, never a file that anyone would keep. No description is shown or asked for.
#include "userdata/backupuserdata.h"
#include "userdata/imagecomparison.h"

namespace olk {

class ReadUserData final : public BackupUserData {
public:
    // image receives the whole reading, on the user-interface thread, once its sum has matched.
    ReadUserData(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets, const Views& views,
                 DataImage& image);

    const char* ClassName() const override { return "ReadUserData"; }
    // A reading into memory has nothing to prepare.
    int Prepare(const std::string&) override { return 1; }

protected:
    void Execute() override;

private:
    void Read();

    DataImage& image_;
};

} // namespace olk
