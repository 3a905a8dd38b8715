return {
    gameMode = 1,
    gameOver = false,
    gridData = {
        [0] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [1] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [2] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [3] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [4] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [5] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [6] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [7] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [8] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
    },
    level = 1,
    levelScore = 0,
    moves = 0,
    score = 0,
}
