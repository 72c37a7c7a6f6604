#pragma once

#include <functional>
#include <memory>
#include <string>

// Holding the working folder against other copies of Zalvo while a command writes to it. The command
// logic only sees this interface; the executable supplies the program's own lock file.
class FolderHold {
public:
    virtual ~FolderHold() = default;
};

// Takes the current working folder; on refusal returns nullptr and puts the Spanish reason in `refusal`.
// A folder left locked by a copy that was killed is taken over, and the temporary files that killed writers
// left there are removed.
using TakeFolder = std::function<std::unique_ptr<FolderHold>(std::string& refusal)>;
