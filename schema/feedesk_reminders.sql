-- Annual inspections and the reminder lines printed with receipts.
--
-- CHELIANG_NIANSHENleixing: the kinds of annual inspection.
CREATE TABLE CHELIANG_NIANSHENleixing (
    id int NOT NULL,
    NIANSHENLEIXING char(20) NULL,
    PRIMARY KEY (id)
);

-- cheliang_NIANSHEN: inspection records of a vehicle (danganhao = table_车辆登记表.id) by year and kind.
CREATE TABLE cheliang_NIANSHEN (
    id int NOT NULL,
    danganhao int NULL,
    niandu int NULL,
    leixing int NULL,
    bz_zuofei int NULL DEFAULT 0,
    bz_yishen int NULL DEFAULT 0,
    PRIMARY KEY (id)
);

-- wenxintixing: reminder lines attached to a receipt; the text has no length limit.
CREATE TABLE wenxintixing (
    id int NOT NULL,
    fapiaohao int NULL,
    DANGANHAO int NULL,
    tixingneirong text NULL,
    bz_ZUOFEI int NULL DEFAULT 0,
    PRIMARY KEY (id)
);

CREATE INDEX ix_wenxintixing_fapiaohao ON wenxintixing (fapiaohao);

INSERT INTO CHELIANG_NIANSHENleixing (id, NIANSHENLEIXING) VALUES (1, '年度审验');
INSERT INTO CHELIANG_NIANSHENleixing (id, NIANSHENLEIXING) VALUES (2, '综合性能检测');
INSERT INTO CHELIANG_NIANSHENleixing (id, NIANSHENLEIXING) VALUES (3, '技术等级评定');
