return {
    gameMode = 0,
    gameOver = true,
    gridData = {
        [0] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
        },
        [1] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
        },
        [2] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
        },
        [3] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
        },
        [4] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
        },
        [5] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
        },
        [6] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
        },
        [7] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
        },
        [8] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 6,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 7,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 1,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 2,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 3,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 4,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 5,
            },
        },
    },
    level = 40,
    levelScore = 0,
    moves = 1e+05,
    score = 1000000000,
}
