#pragma once

namespace game::tactics {

// What the tactical behaviour tells the game about an agent; found on the agent's own object at
// the moment it happens (derived: AIproperties), so no pointer to the game is kept.
class AgentEvents {
public:
    virtual ~AgentEvents() = default;
    // The agent went from holding or patrolling to fighting.
    virtual void OnAgentEngaging() = 0;
    // The agent's health reached 0; it runs once, after the agent stopped moving and shooting.
    virtual void OnAgentDied() = 0;
};

}  // namespace game::tactics
